/*
 * A header widget of custom-painted pill buttons for the three graph views and the previous and
 * next arrows, with the title and date painted directly. Each setter stores its value and calls
 * arrange, which places the buttons and the title and date boxes from the widget's size and scale;
 * paintEvent then only draws text into those boxes. Clicks change no state here: view buttons emit
 * viewChosen and arrows emit stepped. A view is only marked once setView is called back.
 */
#include "rendering/graph/graph_header.h"

#include "rendering/object_fonts.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>

namespace tamsorel {

namespace {

const QColor kAccent(54, 197, 255);

// A flat button of the header: a view name that stays marked while chosen,
// or an arrow.
class HeaderButton : public QAbstractButton {
public:
    enum class Arrow { None, Left, Right };

    HeaderButton(const QString &text, Arrow arrow, QWidget *parent) : QAbstractButton(parent), m_arrow(arrow)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    // Fill and border follow the checked state; pressing overrides only the fill. The half-pixel
    // inset puts the 1-pixel border on pixel centres, and a radius of half the height gives round
    // ends.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = box.height() / 2;
        QColor fill = isChecked() ? QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 60) : QColor(255, 255, 255, 14);
        if (isDown())
            fill = QColor(255, 255, 255, 40);
        painter.setPen(QPen(isChecked() ? QColor(kAccent.red(), kAccent.green(), kAccent.blue(), 160)
                                        : QColor(255, 255, 255, 30), 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, radius, radius);
        const QColor ink = isChecked() ? QColor(255, 255, 255) : QColor(255, 255, 255, 190);
        if (m_arrow == Arrow::None) {
            painter.setPen(ink);
            painter.setFont(font());
            painter.drawText(box, Qt::AlignCenter, text());
            return;
        }
        // The chevron is 0.4 of the button height tall and 0.2 of it wide. Its tip lies on the
        // side of `direction`: for Left, direction is -1 and the tip sits left of centre.
        const double size = box.height() * 0.2;
        const QPointF centre = box.center();
        const double direction = m_arrow == Arrow::Left ? -1 : 1;
        QPainterPath chevron;
        chevron.moveTo(centre + QPointF(-direction * size * 0.5, -size));
        chevron.lineTo(centre + QPointF(direction * size * 0.5, 0));
        chevron.lineTo(centre + QPointF(-direction * size * 0.5, size));
        // The stroke never gets thinner than 1.5 pixels, even on small buttons.
        QPen pen(ink, std::max(1.5, box.height() * 0.07));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(chevron);
    }

private:
    Arrow m_arrow;
};

// This order sets both the left-to-right order of the view buttons and each one's index in
// m_views.
constexpr std::array<GraphView, 3> kViews = {GraphView::Day, GraphView::Week, GraphView::Month};

} // namespace

GraphHeader::GraphHeader(QWidget *parent) : QWidget(parent)
{
    for (std::size_t i = 0; i < kViews.size(); ++i) {
        const GraphView view = kViews.at(i);
        auto *button = new HeaderButton(graphViewTitle(view), HeaderButton::Arrow::None, this);
        button->setCheckable(true);
        button->setObjectName(QStringLiteral("graph-view-") + graphViewName(view));
        // The header marks the view once the graph took it; a click alone
        // does not.
        connect(button, &QAbstractButton::clicked, this, [this, button, view] {
            // A checkable button has already toggled itself when clicked is emitted. This undoes
            // that toggle, so the mark only moves when setView runs.
            button->setChecked(!button->isChecked());
            Q_EMIT viewChosen(view);
        });
        m_views.at(i) = button;
    }
    m_previous = new HeaderButton(QString(), HeaderButton::Arrow::Left, this);
    m_previous->setObjectName(QStringLiteral("graph-previous"));
    m_previous->setAccessibleName(QStringLiteral("previous"));
    connect(m_previous, &QAbstractButton::clicked, this, [this] { Q_EMIT stepped(-1); });
    m_next = new HeaderButton(QString(), HeaderButton::Arrow::Right, this);
    m_next->setObjectName(QStringLiteral("graph-next"));
    m_next->setAccessibleName(QStringLiteral("next"));
    connect(m_next, &QAbstractButton::clicked, this, [this] { Q_EMIT stepped(1); });
    // Marks Day as the first view and lays out the buttons before any real size is known.
    setView(GraphView::Day);
}

void GraphHeader::setScale(double scale)
{
    m_scale = scale;
    arrange();
    update();
}

void GraphHeader::setTitle(const QString &title)
{
    m_title = title;
    update();
}

void GraphHeader::setView(GraphView view)
{
    // The view changes the date box width through its sample label, so the layout is redone.
    m_view = view;
    arrange();
    for (std::size_t i = 0; i < kViews.size(); ++i)
        m_views.at(i)->setChecked(kViews.at(i) == view);
}

void GraphHeader::setDateLabel(const QString &label)
{
    m_dateLabel = label;
    arrange();
    update();
}

QFont GraphHeader::titleFont() const
{
    return objectFont(std::nullopt, QFont::Bold, 15 * m_scale);
}

QFont GraphHeader::dateFont() const
{
    return objectFont(std::nullopt, QFont::Medium, 13 * m_scale);
}

void GraphHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Right to left: next arrow, date, previous arrow, the view buttons; the
// title takes what is left and gives way first.
void GraphHeader::arrange()
{
    const double h = height();
    // Example at height 40 and scale 1: buttons are min(40, 34) = 34 high, centred with 3 pixels
    // above and below, and gaps are 6.
    const double buttonHeight = std::min(h, 34 * m_scale);
    const double top = (h - buttonHeight) / 2;
    const double gap = 6 * m_scale;
    const QFont buttonFont = objectFont(std::nullopt, QFont::Medium, 12 * m_scale);
    const QFontMetricsF buttonMetrics(buttonFont);
    double right = width();
    m_next->setGeometry(QRectF(right - buttonHeight, top, buttonHeight, buttonHeight).toRect());
    right -= buttonHeight + gap;
    // Wide enough for a long date of the view, so the arrows stay under a
    // finger that steps through the days.
    const QFontMetricsF dateMetrics(dateFont());
    // The box takes the wider of the current label and the label of a fixed sample date in this
    // view, plus 4 scaled pixels. It therefore keeps one width while stepping.
    const double dateWidth = std::max(dateMetrics.horizontalAdvance(m_dateLabel),
                                 dateMetrics.horizontalAdvance(graphDateLabel(QDate(2088, 12, 28), m_view)))
        + 4 * m_scale;
    m_dateBox = QRectF(right - dateWidth, 0, dateWidth, h);
    right -= dateWidth + gap;
    m_previous->setGeometry(QRectF(right - buttonHeight, top, buttonHeight, buttonHeight).toRect());
    // A double gap separates the previous arrow from the view buttons.
    right -= buttonHeight + 2 * gap;
    // View buttons are placed from last to first. Each is as wide as its text plus 26 scaled
    // pixels of padding, with half a gap between buttons.
    for (auto it = m_views.rbegin(); it != m_views.rend(); ++it) {
        QAbstractButton *button = *it;
        button->setFont(buttonFont);
        const double w = buttonMetrics.horizontalAdvance(button->text()) + 26 * m_scale;
        button->setGeometry(QRectF(right - w, top, w, buttonHeight).toRect());
        right -= w + gap / 2;
    }
    // Whatever is left of the view buttons, less one gap, goes to the title. When the widget is
    // too narrow, the width is clamped to zero.
    m_titleBox = QRectF(0, 0, std::max(0.0, right - gap), h);
}

void GraphHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont title = titleFont();
    painter.setFont(title);
    painter.setPen(QColor(255, 255, 255, 235));
    // The title is elided to its box, so a long title ends in an ellipsis instead of running under
    // the buttons.
    painter.drawText(m_titleBox, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(title).elidedText(m_title, Qt::ElideRight, m_titleBox.width()));
    painter.setFont(dateFont());
    painter.setPen(QColor(255, 255, 255, 200));
    painter.drawText(m_dateBox, Qt::AlignCenter, m_dateLabel);
}

} // namespace tamsorel
