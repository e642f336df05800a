#pragma once

#include "rendering/panels/blocks/power_panel_card.h"
#include "services/facility/watering_logic.h"

namespace tamsorel {

class PanelFillBar;
class PowerPanelText;

// One of the irrigation panel's two status cards: a caption, a large value,
// a subtitle and, when the card has one, a progress bar.
class WateringStatusCard : public PowerPanelCard {
    Q_OBJECT
public:
    explicit WateringStatusCard(QWidget *parent = nullptr);

    void showCard(const WateringView::Card &card);
    QString value() const;
    QString subtitleText() const;
    // The bar's filled share, none without a bar.
    std::optional<double> barShare() const;

private:
    PowerPanelText *m_caption;
    PowerPanelText *m_value;
    PowerPanelText *m_subtitle;
    PanelFillBar *m_bar;
};

} // namespace tamsorel
