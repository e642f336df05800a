/*
 * Draws a two-column hour:minute picker and turns taps and drags into steps of one column. A press
 * picks the column by the half it lands in and the zone by its height. On an arrow it steps at
 * once and starts m_repeat, whose repeat() keeps stepping until release or hide. On the digits it
 * rolls the number as the finger moves. Every change goes through step(), which wraps the value,
 * repaints and emits timeChanged with the "HH:MM" text.
 */
#include "screens/popups/time_picker.h"

#include "rendering/bundled_fonts.h"
#include "screens/popups/popup_icons.h"
#include "screens/popups/popup_palette.h"
#include "services/actions/switch_timer_draft.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tamsorel {

namespace {
using namespace popup_palette;

constexpr int kArrowHeight = 27;
constexpr int kColonWidth = 14;
// Finger travel that rolls a number by one.
constexpr qreal kDragStep = 14;

// The result stays in 0..modulo-1 for negatives too, since % can be negative in C++: wrapped(-1,
// 60) is (-1 + 60) % 60 = 59.
int wrapped(int value, int modulo)
{
    return ((value % modulo) + modulo) % modulo;
}
} // namespace

TimePicker::TimePicker(const QString &time, QWidget *parent) : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setTime(time);
    m_repeat.setInterval(380);
    connect(&m_repeat, &QTimer::timeout, this, &TimePicker::repeat);
}

QString TimePicker::time() const
{
    return SwitchTimerDraft::timeText(m_hour, m_minute);
}

void TimePicker::setTime(const QString &text)
{
    // Only text that normalizeTime accepts is taken, and its result is read as "HH:MM". Setting
    // the time repaints but emits no timeChanged, so only the user's steps are reported.
    const auto normal = SwitchTimerDraft::normalizeTime(text);
    if (!normal)
        return;
    m_hour = normal->left(2).toInt();
    m_minute = normal->mid(3, 2).toInt();
    update();
}

void TimePicker::step(Part part, int delta)
{
    if (part == Part::Hour)
        m_hour = wrapped(m_hour + delta, 24);
    else
        m_minute = wrapped(m_minute + delta, 60);
    update();
    Q_EMIT timeChanged(time());
}

QRectF TimePicker::columnRect(Part part) const
{
    // The digit columns share the width left after the colon: at 128 pixels each is 57 wide, and
    // the minute column starts at 71.
    const qreal column = (width() - kColonWidth) / 2.0;
    return part == Part::Hour ? QRectF(0, 0, column, height()) : QRectF(column + kColonWidth, 0, column, height());
}

TimePicker::Part TimePicker::partAt(qreal x) const
{
    // The split is at the middle, 64, not at the column edges, so a tap on the colon goes to
    // whichever half it falls in.
    return x < width() / 2.0 ? Part::Hour : Part::Minute;
}

TimePicker::Zone TimePicker::zoneAt(qreal y) const
{
    // At 96 pixels high, y below 27 is the up arrow, y above 69 is the down arrow, and the 42
    // pixels between are the digits.
    if (y < kArrowHeight)
        return Zone::Up;
    if (y > height() - kArrowHeight)
        return Zone::Down;
    return Zone::Digits;
}

void TimePicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF digits(0.5, kArrowHeight + 0.5, width() - 1, height() - 2 * kArrowHeight - 1);
    painter.setPen(QPen(kFaintBorder, 1));
    painter.setBrush(QColor(255, 255, 255, 14));
    painter.drawRoundedRect(digits, 8, 8);

    QFont font = appFont();
    font.setPixelSize(24);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    for (Part part : {Part::Hour, Part::Minute}) {
        const QRectF column = columnRect(part);
        // Only the pressed column is highlighted, and the arrow being held is lit as well.
        const bool pressed = m_pressedZone != Zone::None && m_pressedPart == part;
        painter.setPen(pressed ? kAccent.lighter(150) : kText);
        painter.drawText(QRectF(column.left(), digits.top(), column.width(), digits.height()), Qt::AlignCenter,
                         two(part == Part::Hour ? m_hour : m_minute));
        const qreal side = 20;
        const qreal x = column.center().x() - side / 2;
        const bool upDown = pressed && m_pressedZone == Zone::Up;
        const bool downDown = pressed && m_pressedZone == Zone::Down;
        paintPopupIcon(painter, PopupIcon::ArrowUp, QRectF(x, (kArrowHeight - side) / 2, side, side),
                       upDown ? kAccent.lighter(150) : kFaintText);
        paintPopupIcon(painter, PopupIcon::ArrowDown,
                       QRectF(x, height() - kArrowHeight + (kArrowHeight - side) / 2, side, side),
                       downDown ? kAccent.lighter(150) : kFaintText);
    }
    painter.setPen(kFaintText);
    painter.drawText(QRectF(columnRect(Part::Hour).right(), digits.top(), kColonWidth, digits.height()),
                     Qt::AlignCenter, QStringLiteral(":"));
}

void TimePicker::mousePressEvent(QMouseEvent *event)
{
    m_pressedPart = partAt(event->position().x());
    m_pressedZone = zoneAt(event->position().y());
    m_dragOrigin = event->position().y();
    m_dragSteps = 0;
    m_repeats = 0;
    if (m_pressedZone == Zone::Up || m_pressedZone == Zone::Down) {
        // An arrow tap steps once at once. The first repeat follows after 380 ms, and repeat()
        // then shortens the interval to 90 ms.
        step(m_pressedPart, m_pressedZone == Zone::Up ? 1 : -1);
        m_repeat.start(380);
    }
    update();
}

void TimePicker::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedZone != Zone::Digits)
        return;
    // Up raises the number, as on a rolling drum.
    const int steps = int(std::trunc((m_dragOrigin - event->position().y()) / kDragStep));
    if (steps != m_dragSteps) {
        step(m_pressedPart, steps - m_dragSteps);
        m_dragSteps = steps;
    }
}

void TimePicker::mouseReleaseEvent(QMouseEvent *)
{
    // Release ends both repeating and dragging; the drag counters are reset only on the next
    // press.
    m_repeat.stop();
    m_pressedZone = Zone::None;
    update();
}

void TimePicker::hideEvent(QHideEvent *event)
{
    m_repeat.stop();
    m_pressedZone = Zone::None;
    QWidget::hideEvent(event);
}

void TimePicker::repeat()
{
    if (m_pressedZone != Zone::Up && m_pressedZone != Zone::Down) {
        m_repeat.stop();
        return;
    }
    // Held longer, minutes run in fives so an hour's span takes a moment.
    ++m_repeats;
    m_repeat.setInterval(90);
    // The first 10 repeats move by one. From the 11th on, minutes move by 5 while hours stay at
    // one. The 5 is added to the current minute, so 07 runs on to 12 and 17, not to multiples of
    // five.
    const int size = m_pressedPart == Part::Minute && m_repeats > 10 ? 5 : 1;
    step(m_pressedPart, m_pressedZone == Zone::Up ? size : -size);
}

} // namespace tamsorel
