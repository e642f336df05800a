/*
 * Shows one gate from the live system values in one of three styles, picked by the object's
 * "gateStyle" key. The row style has a state badge, a text column and child action buttons. The
 * round style is a filled circle with text inside. The image style is an on or off picture with
 * hanging captions. refresh rebuilds the GateReading from SystemValues and then updates the
 * countdown ticker, buttons and captions in that order, so each works from the new reading.
 * Commands go through a GateCommander that the widget owns. Its changed signal sets the spinner
 * and button states, and its failures reach the user through showMessage. Taps on the circle or
 * picture send the single offered action, or ask with a GateChoiceDialog when there are several.
 */
#include "rendering/objects/gate_object_widget.h"

#include "rendering/clipart_resolver.h"
#include "rendering/object_fonts.h"
#include "rendering/objects/gate_action_button.h"
#include "rendering/objects/gate_choice_dialog.h"
#include "rendering/objects/object_symbols.h"
#include "rendering/panel_theme.h"
#include "rendering/widgets/hanging_caption.h"
#include "services/live/system_values.h"
#include "services/objects/gate_commander.h"
#include "services/platform/clock.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace tamsorel {

namespace {

using namespace Qt::Literals::StringLiterals;

const QColor kPendingBlue(0xFF36C5FF);
const QColor kFaultRed(0xFFE74C3C);
constexpr double kMinimumTouchSize = 36;

// A setting counts as on unless it is exactly false, so a missing key, null or any other value
// turns it on.
bool settingOn(const QJsonObject &rawJson, QLatin1StringView key)
{
    return rawJson.value(key) != QJsonValue(false);
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace

GateObjectWidget::GateObjectWidget(const SmartObject &object, const CanvasServices &services, double textFactor,
    QWidget *parent)
    : ObjectWidget(object, textFactor, parent),
      m_services(CanvasServices::completed(services)),
      m_commander(new GateCommander(services.client, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The ticker runs once a second only while a countdown is visible. Each tick calls
    // updateTicker, so it stops itself when the time runs out.
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, [this] {
        updateTicker();
        updateCaptions();
        update();
    });
    m_spin.setInterval(80);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        ++m_spinStep;
        update();
    });
    connect(m_services.systemValues.get(), &SystemValues::changed, this, &GateObjectWidget::refresh);
    connect(m_commander, &GateCommander::changed, this, [this] {
        // The spinner runs only in the round and image styles. The row style shows the command in
        // flight on its own buttons.
        if (m_commander->isBusy() && style() != Style::Row)
            m_spin.start();
        else
            m_spin.stop();
        updateButtons();
        update();
    });
    connect(m_commander, &GateCommander::failed, this, [this](const QString &message) {
        m_services.showMessage(message);
    });
    // The first refresh reads the values and builds the buttons before the widget is first shown.
    refresh();
}

GateObjectWidget::~GateObjectWidget()
{
    // The captions are held through QPointer, so one already destroyed elsewhere reads as null,
    // and deleting null does nothing.
    for (const QPointer<HangingCaption> &caption : std::as_const(m_captions))
        delete caption;
}

GateObjectWidget::Style GateObjectWidget::style() const
{
    const QJsonValue style = object().rawJson().value("gateStyle"_L1);
    if (style == QJsonValue(u"image"_s))
        return Style::Image;
    if (style == QJsonValue(u"round"_s))
        return Style::Round;
    // A missing key or any other value gives the row style.
    return Style::Row;
}

QString GateObjectWidget::gateId() const
{
    const QJsonValue id = object().rawJson().value("gateId"_L1);
    return id.isString() ? id.toString() : QString();
}

QList<GateButton> GateObjectWidget::buttons() const
{
    if (gateId().isEmpty() || !settingOn(object().rawJson(), "gateShowButtons"_L1))
        return {};
    // There are no buttons without a gate id, or when "gateShowButtons" is false. Otherwise the
    // set comes from the gate's controls and its current state.
    return gateButtonsFor(m_reading.controls, m_reading.state);
}

qint64 GateObjectWidget::secondsLeft() const
{
    return gateSecondsLeft(m_reading.countdownEnds, m_services.clock->now().toSecsSinceEpoch());
}

bool GateObjectWidget::isBusy() const
{
    return m_commander->isBusy();
}

double GateObjectWidget::textSize() const
{
    return object().fontSize().value_or(15) * textFactor();
}

QColor GateObjectWidget::textColor() const
{
    return resolveTextColor(this, object().textColor());
}

QList<GateObjectWidget::Line> GateObjectWidget::lines(bool countdownPrefix) const
{
    const QJsonObject &raw = object().rawJson();
    const QColor text = textColor();
    QList<Line> result;
    if (object().showLabel() && !object().label().isEmpty())
        result.append(Line{object().label(), text, 1.0, true, 1});
    if (settingOn(raw, "gateShowState"_L1)) {
        // A pending movement replaces the state line, with who started it on an extra line if
        // known.
        if (!m_reading.pending.isEmpty()) {
            result.append(Line{gatePendingLabel(m_reading.pending), kPendingBlue, 0.95, false, 1});
            if (const QString by = gatePendingByLine(m_reading.pendingBy); !by.isEmpty())
                result.append(Line{by, withAlpha(text, 0.7), 0.8, false, 1});
        } else {
            result.append(Line{gateStateLabel(m_reading.state), QColor::fromRgba(gateStateColor(m_reading.state)),
                0.95, false, 1});
        }
    }
    // The countdown shows only while seconds remain. A warning turns it red and bold.
    if (const qint64 left = secondsLeft(); left > 0 && settingOn(raw, "gateShowCountdown"_L1)) {
        const QString countdown = formatGateCountdown(left);
        result.append(Line{countdownPrefix ? u"Closes in "_s + countdown : countdown,
            m_reading.warning ? kFaultRed : withAlpha(text, 0.7), 0.85, m_reading.warning, 1});
    }
    // The fault text only appears with the prefix, which the row and image styles use. The round
    // style marks a fault with "!" instead.
    if (!m_reading.fault.isEmpty() && countdownPrefix)
        result.append(Line{m_reading.fault, kFaultRed, 0.8, false, 2});
    return result;
}

void GateObjectWidget::readValues()
{
    m_reading = GateReading::fromSystemValues(m_services.systemValues->map(), gateId());
}

void GateObjectWidget::refresh()
{
    readValues();
    updateTicker();
    updateButtons();
    updateCaptions();
    update();
}

void GateObjectWidget::objectChanged()
{
    refresh();
}

void GateObjectWidget::updateTicker()
{
    // Only a visible countdown that still runs needs the second hand; a
    // moment already past shows nothing and will not change by itself.
    const bool needed = m_reading.countdownEnds > 0 && settingOn(object().rawJson(), "gateShowCountdown"_L1)
        && secondsLeft() > 0;
    if (needed && !m_ticker.isActive())
        m_ticker.start();
    else if (!needed)
        m_ticker.stop();
}

void GateObjectWidget::updateButtons()
{
    // Only the row style has child buttons; the other styles remove them all.
    const QList<GateButton> wanted = style() == Style::Row ? buttons() : QList<GateButton>();
    // Buttons are reused by position. Extras are deleted from the end, missing ones are appended,
    // and then each one is given its current data.
    while (m_buttons.size() > wanted.size())
        delete m_buttons.takeLast();
    while (m_buttons.size() < wanted.size()) {
        auto *button = new GateActionButton(this);
        button->setObjectName(u"gate-button"_s);
        // The action is read at click time, so a reused button sends whatever action it holds now.
        connect(button, &QAbstractButton::clicked, this, [this, button] { press(button->button().action); });
        button->show();
        m_buttons.append(button);
    }
    const QColor accent = QColor::fromRgba(gateStateColor(m_reading.state));
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        m_buttons[i]->setButton(wanted.at(i));
        m_buttons[i]->setColors(textColor(), accent);
        // Busy only when the commander's pressing action is this button's action.
        m_buttons[i]->setBusy(m_commander->pressingAction() == wanted.at(i).action);
        // Another command on its way blocks every button of the gate.
        m_buttons[i]->setEnabled(!m_commander->isBusy());
    }
    layoutButtons();
}

void GateObjectWidget::layoutButtons()
{
    const double diameter = 2.4 * textSize();
    const double gap = 0.4 * textSize();
    // Drawn at the configured size, but never a smaller target than a
    // fingertip: on a small panel the buttons' circles stay small and their
    // touch areas do not.
    const double slot = std::max(diameter, kMinimumTouchSize);
    double right = width();
    // Placed from the right edge leftwards and centred vertically. At text size 15 the circles and
    // slots are 36 with gaps of 6, so two buttons take 78 from the right. At size 10 the circles
    // shrink to 24 but the slots stay 36.
    for (qsizetype i = m_buttons.size() - 1; i >= 0; --i) {
        right -= slot;
        m_buttons[i]->setGeometry(QRectF(right, (height() - slot) / 2, slot, slot).toRect());
        m_buttons[i]->setDiameter(diameter);
        right -= gap;
    }
}

void GateObjectWidget::updateCaptions()
{
    QList<Line> shown;
    // Captions exist only in the image style with a gate chosen.
    if (style() == Style::Image && !gateId().isEmpty()) {
        shown = lines(true);
        const bool anyVisible = std::any_of(shown.cbegin(), shown.cend(), [](const Line &line) {
            return !line.text.isEmpty();
        });
        // When every line is empty, no captions are kept at all.
        if (!anyVisible)
            shown.clear();
    }
    // Captions are reused by position like the buttons; surplus ones are deleted from the end.
    while (m_captions.size() > shown.size())
        delete m_captions.takeLast();
    double offset = 0;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const Line &line = shown.at(i);
        const double size = textSize() * line.sizeFactor;
        const FittedText caption(line.text,
            objectFont(fontFamilyFromValue(object().fontFamily()), line.bold ? int(QFont::DemiBold) : int(QFont::Normal), size), size,
            Qt::AlignCenter);
        if (i >= m_captions.size())
            m_captions.append(new HangingCaption(this, caption, std::nullopt, false, offset));
        m_captions[i]->setCaption(caption, std::nullopt, false, offset);
        m_captions[i]->setFixedColor(line.color);
        // Each caption hangs 1.3 of its own size below the one before. A label of 15 followed by a
        // state line of 14.25 gives offsets 0 and 19.5.
        offset += size * 1.3;
    }
}

void GateObjectWidget::resizeEvent(QResizeEvent *event)
{
    ObjectWidget::resizeEvent(event);
    // The buttons keep to the right edge as the width changes.
    layoutButtons();
}

QRectF GateObjectWidget::roundCircle() const
{
    // The largest centred square; the max with 0 keeps a negative size from reaching the
    // rectangle.
    const double side = std::max(0, std::min(width(), height()));
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

bool GateObjectWidget::acceptsTapAt(QPointF position) const
{
    switch (style()) {
    case Style::Row:
        return false;
    case Style::Round: {
        const QRectF circle = roundCircle();
        const QPointF d = position - circle.center();
        // Compares the squared distance with the squared radius, so taps in the square's corners,
        // outside the circle, are ignored.
        return d.x() * d.x() + d.y() * d.y() <= circle.width() * circle.width() / 4;
    }
    case Style::Image:
        return rect().contains(position.toPoint());
    }
    return false;
}

void GateObjectWidget::mousePressEvent(QMouseEvent *event)
{
    // A tap needs the press and the release both inside the tap area; the finger may leave it in
    // between.
    m_pressed = event->button() == Qt::LeftButton && acceptsTapAt(event->position());
    event->accept();
}

void GateObjectWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tapped = m_pressed && acceptsTapAt(event->position());
    m_pressed = false;
    if (tapped)
        tapGate();
}

void GateObjectWidget::tapGate()
{
    const QList<GateButton> offered = buttons();
    // Does nothing when no buttons are offered, a command is in flight, or a choice dialog is
    // already open.
    if (offered.isEmpty() || isBusy() || m_choice)
        return;
    if (offered.size() == 1) {
        press(offered.first().action);
        return;
    }
    const QString title = object().label().isEmpty() ? u"Gate"_s : object().label();
    // The dialog is created without a parent and handed to showDialog; its chosen signal goes
    // straight to press.
    auto *dialog = new GateChoiceDialog(title, offered);
    connect(dialog, &GateChoiceDialog::chosen, this, &GateObjectWidget::press);
    // One question at a time; answered or dismissed, the gate may ask again.
    connect(dialog, &QDialog::finished, this, [this] { m_choice = nullptr; });
    m_choice = dialog;
    m_services.showDialog(dialog);
}

void GateObjectWidget::press(const QString &action)
{
    m_commander->press(action, gateId(), object().id());
}

void GateObjectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a gate id, every style shows only a hint to pick a gate.
    if (gateId().isEmpty()) {
        painter.setPen(withAlpha(textColor(), 0.7));
        painter.setFont(objectFont(fontFamilyFromValue(object().fontFamily()), int(QFont::Normal), textSize()));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, u"Choose a gate in the Configurator"_s);
        return;
    }
    switch (style()) {
    case Style::Row:
        paintRow(painter);
        break;
    case Style::Round:
        paintRound(painter);
        break;
    case Style::Image:
        paintImage(painter);
        break;
    }
}

// A disc in the state colour with a white door symbol, inset 24% on each side.
void GateObjectWidget::paintBadge(QPainter &painter, const QRectF &circle)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(gateStateColor(m_reading.state)));
    painter.drawEllipse(circle);
    const double inset = circle.width() * 0.24;
    paintObjectSymbol(painter, circle.adjusted(inset, inset, -inset, -inset), ObjectSymbol::Door, Qt::white);
}

void GateObjectWidget::paintLines(QPainter &painter, const QList<Line> &shown, const QRectF &box,
    Qt::Alignment alignment)
{
    struct Laid {
        const Line *line;
        QFont font;
        QStringList rows;
        double height;
    };
    QList<Laid> laid;
    double total = 0;
    // The first pass measures: each non-empty line becomes its rows and a height, and the heights
    // are summed. The second pass centres the whole block vertically in box and draws it.
    for (const Line &line : shown) {
        if (line.text.isEmpty())
            continue;
        const QFont font = objectFont(fontFamilyFromValue(object().fontFamily()), line.bold ? int(QFont::DemiBold) : int(QFont::Normal),
            textSize() * line.sizeFactor);
        const QFontMetricsF metrics(font);
        QStringList rows;
        if (line.maxLines <= 1) {
            rows.append(metrics.elidedText(line.text, Qt::ElideRight, box.width()));
        } else {
            // Wrap on words, the last row elided.
            QTextLayout layout(line.text, font);
            layout.beginLayout();
            for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
                row.setLineWidth(box.width());
                // At the last allowed row, all the remaining text is elided into it. With maxLines
                // 2, the first wrapped row is kept and the rest is elided into the second.
                if (rows.size() == line.maxLines - 1) {
                    rows.append(metrics.elidedText(line.text.mid(row.textStart()), Qt::ElideRight, box.width()));
                    break;
                }
                // Trimmed to drop the spaces left at wrap points.
                rows.append(line.text.mid(row.textStart(), row.textLength()).trimmed());
            }
            layout.endLayout();
        }
        const double height = metrics.height() * rows.size();
        laid.append(Laid{&line, font, rows, height});
        total += height;
    }
    double y = box.top() + (box.height() - total) / 2;
    for (const Laid &entry : std::as_const(laid)) {
        painter.setFont(entry.font);
        painter.setPen(entry.line->color);
        // Every row of a line is as tall as its font's line height.
        const double rowHeight = entry.height / entry.rows.size();
        for (const QString &row : entry.rows) {
            painter.drawText(QRectF(box.left(), y, box.width(), rowHeight), alignment | Qt::AlignVCenter, row);
            y += rowHeight;
        }
    }
}

void GateObjectWidget::paintRow(QPainter &painter)
{
    // The badge is 60% of the height, kept between 24 and 120: height 50 gives 30, and height 30
    // gives 24.
    const double badge = std::clamp(0.6 * height(), 24.0, 120.0);
    const QRectF circle(0, (height() - badge) / 2, badge, badge);
    paintBadge(painter, circle);
    const double gap = 0.6 * textSize();
    double right = width();
    // The text column stops a gap before the leftmost button, which is the first one because
    // layoutButtons places them from the right.
    if (!m_buttons.isEmpty())
        right = m_buttons.first()->geometry().left() - gap;
    const QRectF column(circle.right() + gap, 0, std::max(0.0, right - circle.right() - gap), height());
    paintLines(painter, lines(true), column, Qt::AlignLeft);
}

void GateObjectWidget::paintRound(QPainter &painter)
{
    const QRectF circle = roundCircle();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(gateStateColor(m_reading.state)));
    painter.drawEllipse(circle);
    QList<Line> shown = lines(false);
    for (Line &line : shown)
        line.color = line.color == kFaultRed ? line.color : QColor(Qt::white);
    if (!m_reading.fault.isEmpty()) {
        // Red on the red of a faulty gate would vanish.
        const bool onRed = QColor::fromRgba(gateStateColor(m_reading.state)) == kFaultRed;
        shown.append(Line{u"!"_s, onRed ? QColor(Qt::white) : kFaultRed, 1.6, true, 1});
    }
    // The text stays inside the square the circle holds.
    const double inner = circle.width() / std::sqrt(2.0);
    // A circle of 100 gives a text square of about 70.7.
    paintLines(painter, shown, QRectF(circle.center().x() - inner / 2, circle.center().y() - inner / 2, inner, inner),
        Qt::AlignHCenter);
    if (isBusy())
        paintProgressRing(painter, circle.adjusted(-1, -1, 1, 1), m_spinStep, Qt::white,
            std::max(3.0, circle.width() / 30));
}

void GateObjectWidget::paintImage(QPainter &painter)
{
    const std::optional<QString> off = object().offImageId();
    const std::optional<QString> on = object().onImageId();
    const auto present = [this](const std::optional<QString> &id) {
        return id && !id->isEmpty() && m_services.clipart->picture(id) != nullptr;
    };
    // A closed gate prefers the off picture and falls back to the on one; any other state does the
    // reverse. An id counts only if it is non-empty and known to the clipart resolver.
    const bool closed = m_reading.state == "closed"_L1;
    const std::optional<QString> first = closed ? off : on;
    const std::optional<QString> second = closed ? on : off;
    const std::optional<QString> chosen = present(first) ? first : (present(second) ? second : std::nullopt);
    // If the resolver gives no drawing for the chosen id, including none chosen, a badge of 80% of
    // the smaller side is drawn instead.
    if (const auto picture = m_services.clipart->resolveWidget(chosen, ImageFit::Contain)) {
        picture->paint(painter, rect());
    } else {
        const double side = std::min(width(), height()) * 0.8;
        paintBadge(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side));
    }
    if (isBusy()) {
        // The busy ring is half the smaller side, centred over the picture or badge.
        const double side = std::min(width(), height()) * 0.5;
        paintProgressRing(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side), m_spinStep,
            Qt::white, std::max(3.0, side / 12));
    }
}

} // namespace tamsorel
