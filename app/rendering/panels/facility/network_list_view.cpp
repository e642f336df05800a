/*
 * Paints either the device tree or the failure log as fixed-height rows in one widget, meant to
 * sit inside a scroll area. showDevices and showLog each replace every row and switch the mode.
 * They then call updateGeometry, so the enclosing layout asks heightForWidth again, and that
 * height is the header plus one row height per row. paintEvent draws only the rows that touch the
 * exposed area. A left-button press and release in device mode turns the release point back into a
 * row and emits that row's id.
 */
#include "rendering/panels/facility/network_list_view.h"

#include "rendering/panels/facility/network_icons.h"
#include "services/facility/network_format.h"
#include "services/facility/network_layout.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace tamsorel {

namespace {

// Joins the parts of a subtitle and of each rowTexts entry.
const QString kSeparator = QStringLiteral("  ·  ");

} // namespace

NetworkListView::NetworkListView(QWidget *parent) : QWidget(parent)
{
    // Vertical size comes from heightForWidth, because hasHeightForWidth is true.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void NetworkListView::setStyle(const QColor &textColor, const QFont &font, double scale)
{
    m_text = textColor;
    m_font = font;
    // A zero, negative, NaN or infinite scale becomes 1, so row heights and font sizes stay
    // positive.
    m_scale = scale > 0 && std::isfinite(scale) ? scale : 1;
    // Row and header heights depend on the scale, so the layout has to ask for the size again.
    updateGeometry();
    update();
}

void NetworkListView::showDevices(const NetworkStatus &status, const std::optional<QString> &message)
{
    m_mode = Mode::Devices;
    m_rows.clear();
    // With no message the header is empty and headerHeight is 0, so rows start at the top.
    m_header = message.value_or(QString());
    m_headerColor = QColor::fromRgba(0xFFF39C12);
    // The Internet row is added unless its state is "unmonitored". When it is present, every
    // device moves one level deeper, so the devices are indented under it.
    const bool internet = status.internetState() != QStringLiteral("unmonitored");
    if (internet) {
        Row row;
        row.id = QStringLiteral("internet");
        row.icon = QStringLiteral("internet");
        row.title = QStringLiteral("Internet");
        // A latency of 12.6 is shown as "13 ms". A missing or non-finite latency leaves the
        // subtitle empty.
        row.subtitle = status.internetLatencyMs() && std::isfinite(*status.internetLatencyMs())
            ? QString::number(qRound64(*status.internetLatencyMs())) + QStringLiteral(" ms")
            : QString();
        row.trailing = networkStateLabel(status.internetState());
        row.stateColor = QColor::fromRgba(networkStateColor(status.internetState()));
        m_rows.append(row);
    }
    const QList<NetworkNodeStatus> &nodes = status.nodes();
    // Each ordered entry holds an index into nodes and a depth, and rows are appended in that
    // order.
    for (const NetworkRow &ordered : orderedNetworkRows(nodes)) {
        const NetworkNodeStatus &node = nodes.at(ordered.index);
        Row row;
        row.id = node.id();
        // A root device at depth 0 becomes depth 1 when the Internet row is present, and is then
        // indented 18 × scale pixels.
        row.depth = ordered.depth + (internet ? 1 : 0);
        row.icon = node.type();
        row.title = node.displayName();
        QStringList parts{node.ip().isEmpty() ? QStringLiteral("no IP") : node.ip()};
        if (node.state() == QStringLiteral("down") && node.unreachableCount() > 0)
            parts.append(QString::number(node.unreachableCount()) + QStringLiteral(" unreachable"));
        row.subtitle = parts.join(kSeparator);
        row.trailing = networkStateLabel(node.state());
        row.stateColor = QColor::fromRgba(networkStateColor(node.state()));
        // Rows for unmonitored nodes draw their title at 60% opacity instead of full text colour.
        row.muted = node.state() == QStringLiteral("unmonitored");
        m_rows.append(row);
    }
    updateGeometry();
    update();
}

void NetworkListView::showLog(const QList<NetworkEvent> &events)
{
    m_mode = Mode::Log;
    m_rows.clear();
    // The header appears only when there are no events. It uses the text colour at 60% alpha.
    m_header = events.isEmpty() ? QStringLiteral("No failures logged.") : QString();
    m_headerColor = m_text;
    m_headerColor.setAlphaF(0.6);
    for (const NetworkEvent &event : events) {
        Row row;
        row.icon = event.type();
        row.title = networkEventText(event);
        row.trailing = formatNetworkTime(event.at());
        // The row colour comes from the event's event() value, passed through the same state
        // colour table as the devices.
        row.stateColor = QColor::fromRgba(networkStateColor(event.event()));
        m_rows.append(row);
    }
    updateGeometry();
    update();
}

QStringList NetworkListView::rowTexts() const
{
    QStringList texts;
    for (const Row &row : m_rows) {
        QStringList parts{row.title};
        if (!row.subtitle.isEmpty())
            parts.append(row.subtitle);
        // The trailing text is always joined, even when it is empty, while an empty subtitle is
        // skipped.
        parts.append(row.trailing);
        texts.append(parts.join(kSeparator));
    }
    return texts;
}

double NetworkListView::rowHeight() const
{
    // Device rows are 48 units high and log rows 36, both multiplied by the scale.
    return (m_mode == Mode::Devices ? 48 : 36) * m_scale;
}

double NetworkListView::headerHeight() const
{
    return m_header.isEmpty() ? 0 : 26 * m_scale;
}

int NetworkListView::heightForWidth(int) const
{
    // The width is ignored. With a header, five device rows and scale 1, the height is 26 + 5 × 48
    // = 266.
    return int(std::ceil(headerHeight() + m_rows.size() * rowHeight()));
}

QSize NetworkListView::sizeHint() const
{
    return QSize(400, heightForWidth(400));
}

void NetworkListView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = m_font;
    if (!m_header.isEmpty()) {
        // The header font is 12 units in device mode and 13 in the log. qMax keeps the pixel size
        // at least 1 for very small scales.
        font.setPixelSize(qMax(1, qRound((m_mode == Mode::Devices ? 12 : 13) * m_scale)));
        painter.setFont(font);
        painter.setPen(m_headerColor);
        painter.drawText(QRectF(0, 0, width(), headerHeight()), Qt::AlignLeft | Qt::AlignVCenter, m_header);
    }
    const double height = rowHeight();
    // With a 26-pixel header, 48-pixel rows and an exposed rect from y 100 to 199, first =
    // int(74/48) = 1 and last = int(173/48) + 1 = 4, clamped to the last row. With no rows, last
    // is -1 and nothing is drawn.
    const int first = std::max(0, int((event->rect().top() - headerHeight()) / height));
    const int last = std::min<int>(int(m_rows.size()) - 1, int((event->rect().bottom() - headerHeight()) / height) + 1);
    QColor muted = m_text;
    muted.setAlphaF(0.6);
    for (int i = first; i <= last; ++i) {
        const Row &row = m_rows.at(i);
        const double top = headerHeight() + i * height;
        if (m_mode == Mode::Devices) {
            const double left = row.depth * 18 * m_scale;
            const double circle = 30 * m_scale;
            // The 30 × scale badge is centred vertically in the row, and its left edge moves right
            // with depth.
            const QRectF badge(left + 2, top + (height - circle) / 2, circle, circle);
            QColor fill = row.stateColor;
            // The badge is filled with the state colour at 22% alpha and outlined at full
            // strength.
            fill.setAlphaF(0.22);
            painter.setBrush(fill);
            painter.setPen(QPen(row.stateColor, 1.5));
            painter.drawEllipse(badge);
            const double icon = 17 * m_scale;
            paintNetworkIcon(painter, QRectF(badge.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
                networkNodeIcon(row.icon), row.stateColor);
            const double textLeft = badge.right() + 10 * m_scale;
            font.setPixelSize(qMax(1, qRound(12 * m_scale)));
            // The same font object is used for every row. Each text sets the weight and size it
            // needs before drawing, so nothing carries over from the row before.
            font.setWeight(QFont::DemiBold);
            painter.setFont(font);
            painter.setPen(row.stateColor);
            // The trailing label is measured first, with 6 pixels of slack, so the title and
            // subtitle get whatever width is left.
            const double trailingWidth = QFontMetricsF(font).horizontalAdvance(row.trailing) + 6;
            painter.drawText(QRectF(width() - trailingWidth, top, trailingWidth, height),
                Qt::AlignRight | Qt::AlignVCenter, row.trailing);
            // The 10-pixel floor keeps the elide width positive when the widget is narrow.
            const double textWidth = std::max(10.0, width() - trailingWidth - textLeft - 8);
            font.setPixelSize(qMax(1, qRound(13.5 * m_scale)));
            painter.setFont(font);
            painter.setPen(row.muted ? muted : m_text);
            // The title fills the upper half of the row, 4 × scale below its top. The subtitle
            // fills the lower half.
            painter.drawText(QRectF(textLeft, top + 4 * m_scale, textWidth, height / 2),
                Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetricsF(font).elidedText(row.title, Qt::ElideRight, textWidth));
            font.setWeight(QFont::Normal);
            font.setPixelSize(qMax(1, qRound(11.5 * m_scale)));
            painter.setFont(font);
            painter.setPen(muted);
            painter.drawText(QRectF(textLeft, top + height / 2, textWidth, height / 2 - 4 * m_scale),
                Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetricsF(font).elidedText(row.subtitle, Qt::ElideRight, textWidth));
        } else {
            // Log rows draw the bare picture in the state colour at x = 2, with no badge and no
            // indent.
            const double icon = 18 * m_scale;
            paintNetworkIcon(painter, QRectF(2, top + (height - icon) / 2, icon, icon), networkNodeIcon(row.icon),
                row.stateColor);
            font.setWeight(QFont::Normal);
            font.setPixelSize(qMax(1, qRound(11.5 * m_scale)));
            painter.setFont(font);
            painter.setPen(muted);
            const double trailingWidth = QFontMetricsF(font).horizontalAdvance(row.trailing) + 6;
            painter.drawText(QRectF(width() - trailingWidth, top, trailingWidth, height),
                Qt::AlignRight | Qt::AlignVCenter, row.trailing);
            font.setPixelSize(qMax(1, qRound(13 * m_scale)));
            painter.setFont(font);
            painter.setPen(m_text);
            const double textLeft = icon + 12 * m_scale;
            const double textWidth = std::max(10.0, width() - trailingWidth - textLeft - 8);
            painter.drawText(QRectF(textLeft, top, textWidth, height), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetricsF(font).elidedText(row.title, Qt::ElideRight, textWidth));
        }
    }
}

void NetworkListView::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this widget receive the matching release, where the selection
    // happens. Log mode and other buttons are passed on to the base class.
    if (m_mode == Mode::Devices && event->button() == Qt::LeftButton)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void NetworkListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_mode != Mode::Devices || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // With a 26-pixel header and 48-pixel rows, y = 100 gives int(74/48) = 1, the second row. The
    // y check matters because truncation toward zero turns y = 10 into index 0, even though that
    // point lies in the header.
    const int index = int((event->position().y() - headerHeight()) / rowHeight());
    if (event->position().y() >= headerHeight() && index >= 0 && index < m_rows.size())
        Q_EMIT nodeSelected(m_rows.at(index).id);
    event->accept();
}

} // namespace tamsorel
