/*
 * Builds a vertically scrolling area whose content widget paints the page colour and holds one
 * horizontal row around a single column widget; callers add to the column's vertical layout. On
 * each resize the content recomputes its side margins, so the column stays centred and grows no
 * wider than maxContentWidth.
 */
#include "rendering/panels/blocks/power_panel_page.h"

#include "rendering/panels/blocks/power_panel_style.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tamsorel {

namespace {

// The scrolled content: the page colour, and the column centred at its
// widest within the margins.
class PageContent : public QWidget {
public:
    PageContent(int maxContentWidth, int margin) : m_maxWidth(maxContentWidth), m_margin(margin)
    {
        m_row = new QHBoxLayout(this);
        m_row->setSpacing(0);
        m_row->setContentsMargins(margin, margin, margin, margin);
    }

    QHBoxLayout *row() const { return m_row; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // Example: width 1920, max 1200 and margin 20 give sides of 360 and a 1200-wide column; at
        // width 1000, (1000 − 1200) / 2 is negative, so the margin of 20 wins.
        const int side = std::max(m_margin, (width() - m_maxWidth) / 2);
        m_row->setContentsMargins(side, m_margin, side, m_margin);
        QWidget::resizeEvent(event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), power_style::kPage);
    }

private:
    int m_maxWidth;
    int m_margin;
    QHBoxLayout *m_row;
};

} // namespace

PowerPanelPage::PowerPanelPage(int maxContentWidth, int margin, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("power-panel-page"));
    setFrameShape(QFrame::NoFrame);
    // The content tracks the viewport's size, so its resizeEvent sees every change of page width.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // PageContent paints the background itself.
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,60); border-radius: 5px; min-height: 40px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));

    auto *content = new PageContent(maxContentWidth, margin);
    auto *column = new QWidget(content);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(int(power_style::kGap));
    content->row()->addWidget(column);
    // setWidget makes the scroll area the owner of the content.
    setWidget(content);
}

} // namespace tamsorel
