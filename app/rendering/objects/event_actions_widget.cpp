/*
 * Draws a scrolling list of the gateway's event actions, each row with a name, an optional time
 * and a switch. The data comes from an EventActionsController that the widget creates as its Qt
 * child. Each changed signal stops the loading spinner once the data is loaded, clamps the scroll
 * to the new content and repaints. Geometry is not cached: the label band, list, error band and
 * row rectangles are recomputed from the text size on each call, so a new font or size takes
 * effect at once. Mouse handling tells taps from drags. A tap toggles the row it both pressed and
 * released on, and a drag past the slop scrolls.
 */
#include "rendering/objects/event_actions_widget.h"

#include "rendering/object_fonts.h"
#include "rendering/objects/gate_action_button.h"
#include "rendering/panel_theme.h"
#include "services/objects/event_actions_controller.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tamsorel {

namespace {

using namespace Qt::Literals::StringLiterals;

const QColor kOnGreen(0xFF2ECC71);
const QColor kErrorRed(0xFFE74C3C);
// A press that moves further than this scrolls instead of switching.
constexpr double kDragSlop = 10;

// Replaces the colour's alpha with the given 0..1 value rather than multiplying it.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace

// The settings are parsed twice from the same JSON. m_controller is declared before m_settings, so
// it is initialised first and cannot read m_settings.
EventActionsWidget::EventActionsWidget(const SmartObject &object, const CanvasServices &services, double textFactor,
    std::chrono::milliseconds refreshPeriod, QWidget *parent)
    : ObjectWidget(object, textFactor, parent),
      m_controller(new EventActionsController(services.client, object.id(),
          EventActionsSettings::fromObjectJson(object.rawJson()).actionIds, refreshPeriod, this)),
      m_settings(EventActionsSettings::fromObjectJson(object.rawJson()))
{
    // Clears mouse transparency so the list gets presses, drags and wheel events.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The spinner moves one step every 80 ms, and paintProgressRing turns the arc 30 degrees per
    // step. The timer runs until the controller reports that it has loaded.
    m_spin.setInterval(80);
    connect(&m_spin, &QTimer::timeout, this, [this] {
        ++m_spinStep;
        update();
    });
    connect(m_controller, &EventActionsController::changed, this, [this] {
        if (m_controller->isLoaded())
            m_spin.stop();
        // scrollBy(0) only clamps the scroll again. If rows went away, the offset is pulled back
        // inside the shorter content.
        scrollBy(0);
        update();
    });
    m_spin.start();
    m_controller->start();
}

QList<EventActionRow> EventActionsWidget::rows() const
{
    return m_controller->rows();
}

QString EventActionsWidget::message() const
{
    // While loading, the spinner is shown instead, so there is no text. With no rows, the text is
    // the error or a fallback. With rows, it is the error alone, which may be empty.
    if (!m_controller->isLoaded())
        return QString();
    if (rows().isEmpty())
        return m_controller->error().isEmpty() ? u"No actions to switch."_s : m_controller->error();
    return m_controller->error();
}

void EventActionsWidget::objectChanged()
{
    // The settings are read again from the object, and the controller gets the new action ids.
    m_settings = EventActionsSettings::fromObjectJson(object().rawJson());
    m_controller->setActionIds(m_settings.actionIds);
    update();
}

double EventActionsWidget::textSize() const
{
    // Uses 15 when no font size is set; for example 15 × factor 1.2 × scale 2 gives 36.
    return object().fontSize().value_or(15) * textFactor() * object().scale();
}

QFont EventActionsWidget::nameFont() const
{
    return objectFont(fontFamilyFromValue(object().fontFamily()), int(QFont::Medium), textSize());
}

QFont EventActionsWidget::timeFont() const
{
    return objectFont(fontFamilyFromValue(object().fontFamily()), int(QFont::Normal), textSize() * 0.85);
}

double EventActionsWidget::rowHeight() const
{
    // From the fonts' own line heights: some families (Arabic ones) stand
    // much taller than their size says.
    double text = QFontMetricsF(nameFont()).height();
    if (m_settings.showTime)
        text += QFontMetricsF(timeFont()).height();
    // Worked example: text size 20, a name line of 24 and a time line of 20 give max(44 + 14, 48)
    // = 58. Without the time it is max(24 + 14, 48) = 48, the floor.
    return std::max(text + textSize() * 0.7, textSize() * 2.4);
}

double EventActionsWidget::labelHeight() const
{
    return object().showLabel() && !object().label().isEmpty() ? textSize() * 1.6 : 0;
}

double EventActionsWidget::errorHeight() const
{
    // The error band only takes room while rows are shown. With no rows, the error appears as the
    // centred message inside the list instead.
    return !rows().isEmpty() && !m_controller->error().isEmpty() ? textSize() * 1.5 : 0;
}

QRectF EventActionsWidget::listRect() const
{
    const double top = labelHeight();
    // Clamped at 0, so a box shorter than its bands gives an empty list rather than a negative
    // height.
    return QRectF(0, top, width(), std::max(0.0, height() - top - errorHeight()));
}

QRectF EventActionsWidget::rowRect(int index) const
{
    const QRectF list = listRect();
    // Rows stack from the list top and move up by the scroll offset, so rows scrolled past have
    // negative positions.
    return QRectF(list.left(), list.top() + index * rowHeight() - m_scroll, list.width(), rowHeight());
}

int EventActionsWidget::rowAt(QPointF position) const
{
    // A point in the label or error band never hits a row, even where a scrolled row's rectangle
    // reaches into that band.
    if (!listRect().contains(position))
        return -1;
    const int count = int(rows().size());
    for (int i = 0; i < count; ++i) {
        if (rowRect(i).contains(position))
            return i;
    }
    return -1;
}

void EventActionsWidget::scrollBy(double delta)
{
    const double content = rows().size() * rowHeight();
    const double room = listRect().height();
    // The scroll runs from 0 to the content height minus the visible room. For example, 10 rows of
    // 48 in a 300-high list can scroll at most 180. Content that fits cannot scroll.
    m_scroll = std::clamp(m_scroll + delta, 0.0, std::max(0.0, content - room));
    update();
}

void EventActionsWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Every press is accepted so it does not reach the parent. Only the left button arms a tap or
    // a drag.
    m_pressed = event->button() == Qt::LeftButton;
    m_dragging = false;
    m_pressAt = event->position();
    // The offset at press time is the base from which dragging scrolls.
    m_pressScroll = m_scroll;
}

void EventActionsWidget::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressed)
        return;
    const double dy = event->position().y() - m_pressAt.y();
    // Once past the 10-unit slop, the gesture stays a drag until release and can no longer become
    // a tap.
    if (!m_dragging && std::abs(dy) > kDragSlop)
        m_dragging = true;
    if (m_dragging) {
        // Each move scrolls from the press-time offset by the whole distance moved, so the list
        // follows the finger. Dragging down (positive dy) moves toward the top.
        m_scroll = m_pressScroll;
        scrollBy(-dy);
    }
}

void EventActionsWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool tap = m_pressed && !m_dragging && event->button() == Qt::LeftButton;
    m_pressed = false;
    m_dragging = false;
    if (!tap)
        return;
    const int index = rowAt(event->position());
    // The release must land on the same row as the press. A finger that slides to the next row
    // within the slop switches nothing. The scroll has not moved, so rowAt(m_pressAt) still finds
    // the pressed row.
    if (index >= 0 && index == rowAt(m_pressAt))
        m_controller->toggle(rows().at(index).id());
}

void EventActionsWidget::wheelEvent(QWheelEvent *event)
{
    event->accept();
    // One standard notch of 120 units scrolls one row, and turning the wheel away from the user
    // (positive y) moves toward the top.
    scrollBy(-event->angleDelta().y() / 120.0 * rowHeight());
}

void EventActionsWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = resolveTextColor(this, object().textColor());
    const double size = textSize();
    if (labelHeight() > 0) {
        painter.setFont(objectFont(fontFamilyFromValue(object().fontFamily()), int(QFont::DemiBold), size));
        painter.setPen(text);
        const QRectF box(0, 0, width(), labelHeight());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(object().label(), Qt::ElideRight, width()));
    }
    const QRectF list = listRect();
    if (!m_controller->isLoaded()) {
        // The ring is 1.6 text sizes across, shrunk to fit the list box, and its stroke is at
        // least 2.
        const double ring = std::min({size * 1.6, list.width(), list.height()});
        paintProgressRing(painter, QRectF(list.center().x() - ring / 2, list.center().y() - ring / 2, ring, ring),
            m_spinStep, withAlpha(text, 0.7), std::max(2.0, ring / 10));
        return;
    }
    const QList<EventActionRow> shown = rows();
    if (shown.isEmpty()) {
        painter.setFont(objectFont(fontFamilyFromValue(object().fontFamily()), int(QFont::Normal), size * 0.9));
        painter.setPen(withAlpha(text, 0.7));
        painter.drawText(list, Qt::AlignCenter | Qt::TextWordWrap, message());
        return;
    }
    painter.save();
    painter.setClipRect(list);
    for (int i = 0; i < shown.size(); ++i) {
        const QRectF box = rowRect(i);
        // Rows wholly outside the list are skipped, and the clip trims rows that are only partly
        // outside.
        if (box.bottom() < list.top() || box.top() > list.bottom())
            continue;
        paintRow(painter, shown.at(i), box);
    }
    painter.restore();
    if (errorHeight() > 0) {
        painter.setFont(objectFont(fontFamilyFromValue(object().fontFamily()), int(QFont::Normal), size * 0.8));
        painter.setPen(kErrorRed);
        // The error band sits directly below the list, at the widget's bottom.
        const QRectF box(0, list.bottom(), width(), errorHeight());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(m_controller->error(), Qt::ElideRight, width()));
    }
}

void EventActionsWidget::paintRow(QPainter &painter, const EventActionRow &row, const QRectF &box)
{
    const QColor text = resolveTextColor(this, object().textColor());
    const double size = textSize();
    // The switch: a pill with its knob on the right when on.
    const double trackHeight = size * 1.3;
    // Worked example at text size 20: a 46.8 × 26 track placed 6 in from the row's right edge,
    // with a knob of 22 and a 2 margin.
    const double trackWidth = trackHeight * 1.8;
    const QRectF track(box.right() - trackWidth - size * 0.3, box.center().y() - trackHeight / 2, trackWidth,
        trackHeight);
    const QColor tone = row.enabled() ? kOnGreen : withAlpha(text, 0.5);
    // While a row's switch is in flight, only its switch is drawn at 60% opacity; full opacity is
    // restored before the text.
    painter.setOpacity(m_controller->isSwitching(row.id()) ? 0.6 : 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(tone, row.enabled() ? 0.9 : 0.35));
    painter.drawRoundedRect(track, trackHeight / 2, trackHeight / 2);
    const double knob = trackHeight - 4;
    painter.setBrush(row.enabled() ? QColor(Qt::white) : tone);
    painter.drawEllipse(QRectF(row.enabled() ? track.right() - knob - 2 : track.left() + 2, track.top() + 2, knob, knob));
    painter.setOpacity(1.0);

    // The name column starts 0.3 text sizes in from the row and ends 0.3 before the track. On a
    // very narrow row it clamps to zero.
    const double textWidth = std::max(0.0, track.left() - box.left() - size * 0.6);
    const QFont name = nameFont();
    const bool withTime = m_settings.showTime && !row.time().isEmpty();
    const QFont time = timeFont();
    const double nameHeight = QFontMetricsF(name).height();
    const double timeHeight = withTime ? QFontMetricsF(time).height() : 0;
    // The name and time are centred as one block. A hidden or empty time is left out, so a lone
    // name sits in the middle.
    double y = box.center().y() - (nameHeight + timeHeight) / 2;
    painter.setFont(name);
    painter.setPen(row.enabled() ? text : withAlpha(text, 0.55));
    painter.drawText(QRectF(box.left() + size * 0.3, y, textWidth, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(name).elidedText(row.name(), Qt::ElideRight, textWidth));
    if (withTime) {
        y += nameHeight;
        painter.setFont(time);
        painter.setPen(withAlpha(text, 0.7));
        painter.drawText(QRectF(box.left() + size * 0.3, y, textWidth, timeHeight), Qt::AlignLeft | Qt::AlignVCenter,
            row.time());
    }
    // A faint line between rows.
    painter.setPen(QPen(withAlpha(text, 0.12), 1));
    // Drawn half a unit up so that the 1-wide line falls inside the row.
    painter.drawLine(QPointF(box.left(), box.bottom() - 0.5), QPointF(box.right(), box.bottom() - 0.5));
}

} // namespace tamsorel
