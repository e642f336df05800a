/*
 * Builds a dialog for one network node. A title row shows the node's type icon, painted by a small
 * private IconBadge widget in the node's state colour, beside its display name. Below it a
 * two-column grid holds the label/value rows from networkNodeDetails, and a Close button accepts
 * the dialog. The rows are kept in m_rows so rows() returns exactly what was shown, and the card
 * is resized to its content once everything is laid out.
 */
#include "rendering/panels/facility/network_details_dialog.h"

#include "rendering/panels/blocks/power_panel_button.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/facility/facility_widgets.h"
#include "rendering/panels/facility/network_icons.h"
#include "services/facility/network_format.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tamsorel {

namespace {

// The device's picture in its state colour.
class IconBadge : public QWidget {
public:
    // The icon is repainted, antialiased, over the whole 28-pixel square each time the widget
    // paints.
    IconBadge(NetworkIcon icon, const QColor &color) : m_icon(icon), m_color(color) { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintNetworkIcon(painter, QRectF(rect()), m_icon, m_color);
    }

private:
    NetworkIcon m_icon;
    QColor m_color;
};

} // namespace

// m_rows is filled in the initializer list, before the body below reads it to build the grid.
NetworkDetailsDialog::NetworkDetailsDialog(const NetworkNodeStatus &node, QWidget *parent)
    : CoverDialog(QSize(408, 300), QColor::fromRgba(0xFF2B2B2B), parent), m_rows(networkNodeDetails(node))
{
    setObjectName(QStringLiteral("network-details"));
    setWindowTitle(node.displayName());
    auto *layout = new QVBoxLayout(card());
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(14);
    auto *title = new QHBoxLayout;
    title->setSpacing(10);
    title->addWidget(new IconBadge(networkNodeIcon(node.type()), QColor::fromRgba(networkStateColor(node.state()))));
    title->addWidget(facility_ui::text(node.displayName(), 18, power_style::kText, QFont::DemiBold), 1, Qt::AlignVCenter);
    layout->addLayout(title);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    // Within the fixed 360-pixel content, spare width splits 4 to 5 between labels and values.
    grid->setColumnStretch(0, 4);
    grid->setColumnStretch(1, 5);
    for (int i = 0; i < m_rows.size(); ++i) {
        grid->addWidget(facility_ui::text(m_rows.at(i).first, 14, power_style::kFaint), i, 0);
        grid->addWidget(facility_ui::text(m_rows.at(i).second, 14, power_style::kText, QFont::Medium), i, 1);
    }
    auto *content = new QWidget;
    content->setFixedWidth(360);
    content->setLayout(grid);
    layout->addWidget(content);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *close = new PowerPanelButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("network-details-close"));
    close->setMinimumSize(110, 48);
    connect(close, &QAbstractButton::clicked, this, &QDialog::accept);
    actions->addWidget(close);
    layout->addLayout(actions);
    // Sized after all rows are added, so the card's height follows the number of detail rows.
    setCardSize(card()->sizeHint());
}


} // namespace tamsorel
