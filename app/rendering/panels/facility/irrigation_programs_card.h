#pragma once

#include "models/watering_manager_config.h"
#include "rendering/panels/blocks/power_panel_card.h"

namespace tamsorel {

// The irrigation programs: one row per schedule (faded when disabled) with
// its start, length and days and a "Start" button; "Edit schedule" opens
// the editor.
class IrrigationProgramsCard : public PowerPanelCard {
    Q_OBJECT
public:
    explicit IrrigationProgramsCard(QWidget *parent = nullptr);

    void showConfig(const WateringManagerConfig &config);

Q_SIGNALS:
    void editRequested();
    void startRequested(const QString &scheduleId);

private:
    QVBoxLayout *m_rows;
    QList<WateringSchedule> m_shown;
    int m_totalMinutes = -1;
};

} // namespace tamsorel
