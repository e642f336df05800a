/*
 * Builds the widget for one timer of the editor's selected day and turns each edit into a signal
 * carrying the timer's id and, where it applies, the side. The constructor stacks a head (tick,
 * name, Remove) over two equal columns. In switch mode, switchColumn builds each column from a
 * caption and a TimePicker. In shutter mode, shutterColumn builds it from a mode drop-down, a
 * TimePicker for clock mode and an offset stepper for sun modes. The row never changes the timer:
 * it keeps only the id and its own display state (the name's colour, the shown offset), so whoever
 * listens must apply each change to its own list.
 */
#include "screens/popups/switch_timer_row.h"

#include "rendering/bundled_fonts.h"
#include "screens/popups/popup_button.h"
#include "screens/popups/popup_icons.h"
#include "screens/popups/popup_palette.h"
#include "screens/popups/time_picker.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace tamsorel {

namespace {
using namespace popup_palette;

// The round tick of a timer that is switched on.
class RoundCheck final : public QAbstractButton {
public:
    // Checkable so a click flips isChecked() before clicked fires, which is the value the row's
    // handler reads. NoFocus means a tap never takes keyboard focus.
    explicit RoundCheck(bool checked, QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setCheckable(true);
        setChecked(checked);
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 36-pixel button draws a 22-pixel circle, 7 pixels in on each side, so the tap target
        // is larger than the visible mark.
        const QRectF circle = QRectF(rect()).adjusted(7, 7, -7, -7);
        painter.setPen(QPen(isChecked() ? kAccent : kFaintText, 2));
        painter.setBrush(isChecked() ? kAccent : Qt::transparent);
        painter.drawEllipse(circle);
        if (!isChecked())
            return;
        painter.setPen(QPen(kText, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = circle.center();
        // Three points around the centre form the tick: a short stroke down to the right, then a
        // longer one up to the right.
        painter.drawPolyline(QPolygonF{c + QPointF(-5, 0), c + QPointF(-1.5, 3.5), c + QPointF(5, -3.5)});
    }
};

// A drop-down whose arrow is drawn like the popups' other symbols.
class ModeBox final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The base control paints first and the arrow is drawn over it. The list style sheet gives
        // the built-in arrow zero size, so this is the only arrow seen.
        QComboBox::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal side = 16;
        // A 16-pixel arrow sits 10 pixels from the right edge, centred vertically; in the
        // 40-pixel-high box its top is at 12.
        paintPopupIcon(painter, PopupIcon::ArrowDown,
                       QRectF(width() - side - 10, (height() - side) / 2, side, side), kFaintText);
    }
};

// Colour comes from the palette rather than a style sheet. The label has no parent until a layout
// takes it.
QLabel *label(const QString &text, int pixelSize, int weight, const QColor &color)
{
    auto *result = new QLabel(text);
    QFont font = appFont();
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    result->setFont(font);
    QPalette palette = result->palette();
    palette.setColor(QPalette::WindowText, color);
    result->setPalette(palette);
    return result;
}

// Only positive values get an explicit sign: 15 gives "+15", -15 gets its minus from number()
// itself, and 0 gives "0".
QString offsetText(int minutes)
{
    return (minutes > 0 ? QStringLiteral("+") : QString()) + QString::number(minutes);
}

const QColor kRemoveRed = QColor(0xD9, 0x3F, 0x45);

// Display names in the same order as SwitchTimerDraft::modes(). shutterColumn pairs the two by
// index, so both lists must stay in step.
const QString kModeNames[] = {QStringLiteral("Time"), QStringLiteral("Dawn"), QStringLiteral("Sunrise"),
                              QStringLiteral("Sunset"), QStringLiteral("Dusk")};
} // namespace

SwitchTimerRow::SwitchTimerRow(const SwitchScheduleTimer &timer, bool shutterMode, QWidget *parent)
    : QWidget(parent), m_id(timer.id())
{
    // Every control's object name starts with "switch-timer-" plus the id. For id t1, the button
    // is "switch-timer-t1-remove".
    setObjectName(QStringLiteral("switch-timer-") + timer.id());
    setAttribute(Qt::WA_StyledBackground, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 10);
    layout->setSpacing(6);

    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    auto *check = new RoundCheck(timer.enabled());
    check->setObjectName(QStringLiteral("switch-timer-") + timer.id() + QStringLiteral("-enabled"));
    // A disabled timer's name starts in the faint colour; the tick's handler below keeps that
    // colour in step when toggled.
    auto *name = label(timer.name(), 15, QFont::DemiBold, timer.enabled() ? kText : kFaintText);
    // Plain text, so a name with markup-like characters is shown as typed.
    name->setTextFormat(Qt::PlainText);
    auto *remove = new PopupButton(QStringLiteral("Remove"), PopupButton::Shape::Filled);
    remove->setObjectName(QStringLiteral("switch-timer-") + timer.id() + QStringLiteral("-remove"));
    remove->setFill(kRemoveRed);
    remove->setFixedSize(96, 36);
    head->addWidget(check);
    head->addWidget(name, 1);
    head->addWidget(remove);
    layout->addLayout(head);

    auto *sides = new QHBoxLayout;
    sides->setSpacing(12);
    // Both columns get stretch 1, so From and To share the width equally.
    sides->addWidget(shutterMode ? shutterColumn(timer, Side::From) : switchColumn(timer, Side::From), 1);
    sides->addWidget(shutterMode ? shutterColumn(timer, Side::To) : switchColumn(timer, Side::To), 1);
    layout->addLayout(sides);

    const QString id = m_id;
    // Only the name's colour changes here, and the signal carries the id but not the new state, so
    // the receiver must flip its own copy of the timer.
    connect(check, &QAbstractButton::clicked, this, [this, id, name](bool checked) {
        QPalette palette = name->palette();
        palette.setColor(QPalette::WindowText, checked ? kText : kFaintText);
        name->setPalette(palette);
        Q_EMIT enabledToggled(id);
    });
    connect(remove, &QAbstractButton::clicked, this, [this, id] { Q_EMIT removeRequested(id); });
}

// One sheet covers every drop-down in the list. The zero-size down-arrow leaves room for the arrow
// ModeBox paints, and the item rules make each entry at least 40 pixels tall for touch.
QString SwitchTimerRow::listStyleSheet()
{
    return QStringLiteral(
        "QComboBox { background: #333338; color: white; border: 1px solid rgba(255,255,255,60);"
        " border-radius: 8px; padding: 0 12px; font-size: 14px; }"
        "QComboBox::drop-down { border: none; width: 28px; }"
        "QComboBox::down-arrow { image: none; width: 0; height: 0; }"
        "QComboBox QAbstractItemView { background: #333338; color: white; selection-background-color: #5A3FF0;"
        " outline: none; font-size: 15px; }"
        "QComboBox QAbstractItemView::item { min-height: 40px; padding: 0 12px; }");
}

// Draws a faint rounded card; the half-pixel inset puts the 1-pixel border on whole pixels so it
// stays sharp.
void SwitchTimerRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 28), 1));
    painter.setBrush(QColor(255, 255, 255, 10));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

QWidget *SwitchTimerRow::switchColumn(const SwitchScheduleTimer &timer, Side side)
{
    const bool from = side == Side::From;
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(label(from ? QStringLiteral("From [ON]") : QStringLiteral("To [OFF]"), 12, QFont::DemiBold,
                            kFaintText),
                      0, Qt::AlignHCenter);
    // Each step of the picker is passed on as timeChanged with this column's side.
    auto *picker = new TimePicker(from ? timer.fromTime() : timer.toTime());
    picker->setObjectName(QStringLiteral("switch-timer-") + timer.id() + (from ? QStringLiteral("-from")
                                                                               : QStringLiteral("-to")));
    layout->addWidget(picker, 0, Qt::AlignHCenter);
    const QString id = m_id;
    connect(picker, &TimePicker::timeChanged, this,
            [this, id, side](const QString &time) { Q_EMIT timeChanged(id, side, time); });
    return column;
}

QWidget *SwitchTimerRow::shutterColumn(const SwitchScheduleTimer &timer, Side side)
{
    const bool from = side == Side::From;
    const QString sideName = from ? QStringLiteral("open") : QStringLiteral("close");
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(label(from ? QStringLiteral("Open") : QStringLiteral("Close"), 12, QFont::DemiBold, kFaintText),
                      0, Qt::AlignHCenter);

    auto *mode = new ModeBox;
    mode->setObjectName(QStringLiteral("switch-timer-") + timer.id() + QLatin1Char('-') + sideName +
                        QStringLiteral("-mode"));
    // An explicit QListView lets the sheet's QAbstractItemView::item rules, such as height and
    // padding, apply to the drop-down's entries.
    mode->setView(new QListView(mode));
    mode->setFixedHeight(40);
    // Each entry carries the mode code as its data and the display name as its text; modeChanged
    // reports the data.
    for (int i = 0; i < SwitchTimerDraft::modes().size(); ++i)
        mode->addItem(kModeNames[i], SwitchTimerDraft::modes().at(i));
    const QString current = from ? timer.fromMode() : timer.toMode();
    // An unknown mode gives indexOf -1, so the box falls back to the first entry instead of
    // showing no choice.
    mode->setCurrentIndex(std::max(0, int(SwitchTimerDraft::modes().indexOf(current))));
    layout->addWidget(mode);

    auto *timeBox = new QWidget;
    auto *timeLayout = new QVBoxLayout(timeBox);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    timeLayout->setSpacing(2);
    timeLayout->addWidget(label(from ? QStringLiteral("Open time") : QStringLiteral("Close time"), 11, QFont::Normal,
                                kFaintText),
                          0, Qt::AlignHCenter);
    // The picker is built in every mode but sits inside timeBox, which is hidden for sun modes, so
    // its time is still there if the user switches back to clock mode.
    auto *picker = new TimePicker(from ? timer.fromTime() : timer.toTime());
    picker->setObjectName(QStringLiteral("switch-timer-") + timer.id() + QLatin1Char('-') + sideName);
    timeLayout->addWidget(picker, 0, Qt::AlignHCenter);
    layout->addWidget(timeBox);

    // Unlike the row's other controls, the stepper's names start with "shutter-timer-".
    QWidget *offset = offsetStepper(QStringLiteral("shutter-timer-") + timer.id() + QLatin1Char('-') + sideName +
                                        QStringLiteral("-offset"),
                                    from ? timer.fromOffset() : timer.toOffset(), side);
    layout->addWidget(offset);
    layout->addStretch(1);

    // Clock mode shows the time picker and every other mode shows the offset, so exactly one of
    // the two is visible.
    const auto showFor = [timeBox, offset](const QString &chosen) {
        const bool clock = chosen == QLatin1String("time");
        timeBox->setVisible(clock);
        offset->setVisible(!clock);
    };
    // A mode not in the list is shown as clock time, so the picker rather than the offset is
    // visible.
    showFor(current == QLatin1String("time") || !SwitchTimerDraft::modes().contains(current) ? QStringLiteral("time")
                                                                                              : current);
    const QString id = m_id;
    // Choosing a mode first swaps which input is visible, then reports the new code.
    connect(mode, &QComboBox::currentIndexChanged, this, [this, id, side, mode, showFor](int index) {
        if (index < 0)
            return; // a cleared choice changes nothing
        const QString chosen = mode->itemData(index).toString();
        showFor(chosen);
        Q_EMIT modeChanged(id, side, chosen);
    });
    connect(picker, &TimePicker::timeChanged, this,
            [this, id, side](const QString &time) { Q_EMIT timeChanged(id, side, time); });
    return column;
}

// Minus and plus move the offset in steps of 5 minutes between -240 and 240. Each real change
// updates the label and emits offsetChanged.
QWidget *SwitchTimerRow::offsetStepper(const QString &name, int minutes, Side side)
{
    auto *box = new QWidget;
    box->setObjectName(name);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(label(QStringLiteral("Offset (min, - = earlier)"), 11, QFont::Normal, kFaintText), 0,
                      Qt::AlignHCenter);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    auto *minus = new PopupButton(QString(), PopupButton::Shape::Round);
    minus->setObjectName(name + QStringLiteral("-minus"));
    minus->setSymbol(PopupIcon::Minus);
    auto *plus = new PopupButton(QString(), PopupButton::Shape::Round);
    plus->setObjectName(name + QStringLiteral("-plus"));
    plus->setSymbol(PopupIcon::Plus);
    for (PopupButton *button : {minus, plus}) {
        // Held, they run on: four hours either way is a long way in fives.
        button->setAutoRepeat(true);
        // A held button waits 400 ms, then repeats every 90 ms. Going from 0 to 240 takes 48
        // steps, roughly four and a half seconds of holding.
        button->setAutoRepeatDelay(400);
        button->setAutoRepeatInterval(90);
    }
    auto *value = label(offsetText(minutes), 18, QFont::DemiBold, kText);
    value->setObjectName(name + QStringLiteral("-value"));
    value->setAlignment(Qt::AlignCenter);
    value->setMinimumWidth(48);
    row->addWidget(minus);
    row->addWidget(value, 1);
    row->addWidget(plus);
    layout->addLayout(row);

    // The shown value lives in a shared int so both buttons' lambdas step the same number. It
    // starts at the timer's offset and is never read back from the timer.
    auto current = std::make_shared<int>(minutes);
    const QString id = m_id;
    const auto change = [this, id, side, value, current](int delta) {
        // Clamping before comparing stops a held button at the limit without signals: at 240, +5
        // clamps back to 240 and nothing is emitted.
        const int next = std::clamp(*current + delta, -240, 240);
        if (next == *current)
            return;
        *current = next;
        value->setText(offsetText(next));
        Q_EMIT offsetChanged(id, side, next);
    };
    connect(minus, &QAbstractButton::clicked, this, [change] { change(-5); });
    connect(plus, &QAbstractButton::clicked, this, [change] { change(5); });
    return box;
}

} // namespace tamsorel
