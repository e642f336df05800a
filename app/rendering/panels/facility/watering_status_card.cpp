/*
 * Shows one WateringView::Card in four stacked widgets: a caption, a large value, a subtitle and a
 * fill bar. showCard writes the card into them, and the getters read back the text and bar share
 * it last set.
 */
#include "rendering/panels/facility/watering_status_card.h"

#include "rendering/panels/blocks/panel_fill_bar.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/facility/facility_widgets.h"

#include <QVBoxLayout>

#include <algorithm>

namespace tamsorel {

WateringStatusCard::WateringStatusCard(QWidget *parent) : PowerPanelCard({}, {}, parent)
{
    m_caption = facility_ui::caption({});
    m_value = facility_ui::number({}, 30);
    m_subtitle = facility_ui::text({}, 13, power_style::kFaint);
    m_bar = new PanelFillBar(8);
    body()->addWidget(m_caption);
    body()->addWidget(m_value);
    body()->addWidget(m_subtitle);
    body()->addWidget(m_bar);
    body()->addStretch(1);
}

void WateringStatusCard::showCard(const WateringView::Card &card)
{
    m_caption->setText(card.caption);
    m_value->setText(card.value);
    m_subtitle->setText(card.subtitle);
    m_bar->setVisible(card.progress.has_value());
    // The bar appears only when the card carries progress, which is a percent. For example, 40
    // becomes a 0.4 fill. Anything below 5 is raised to 0.05 so a started run still shows a
    // sliver, and anything above 100 stops at full. Active cards fill green, others teal.
    if (card.progress)
        m_bar->setFill(std::clamp(*card.progress / 100.0, 0.05, 1.0), card.active ? power_style::kGreen : power_style::kTeal);
}

QString WateringStatusCard::value() const
{
    return m_value->text();
}

QString WateringStatusCard::subtitleText() const
{
    return m_subtitle->text();
}

std::optional<double> WateringStatusCard::barShare() const
{
    // Once showCard has run, a hidden bar means the last card had no progress.
    if (m_bar->isHidden())
        return std::nullopt;
    return m_bar->share();
}

} // namespace tamsorel
