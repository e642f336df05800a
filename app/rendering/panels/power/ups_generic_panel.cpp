/*
 * Shows a UPS without polling anything itself: every value is looked up through the object's field
 * bindings in the live system-values map. The constructor builds the controls card, the two gauges
 * and the readout grid once, then fills them. refreshView runs again whenever the object or the
 * system values change. On each run it rebuilds a FieldReader, so new bindings take effect
 * immediately. The readout rows are regenerated each time, with one row per phase for the phased
 * readings, and the phase count comes from the object's phaseType.
 */
#include "rendering/panels/power/ups_generic_panel.h"

#include "rendering/panels/blocks/power_panel_card.h"
#include "rendering/panels/blocks/power_panel_page.h"
#include "rendering/panels/blocks/power_panel_readout_grid.h"
#include "rendering/panels/blocks/power_panel_status_line.h"
#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/semicircle_gauge.h"
#include "rendering/panels/power/alarm_colour.h"
#include "services/live/system_values.h"
#include "services/power/field_binding.h"
#include "services/power/readout_format.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamsorel {

UpsGenericPanel::UpsGenericPanel(const SmartObject &panel, const CanvasServices &services, QWidget *parent)
    : EquipmentPanel(panel, services, parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new PowerPanelPage(1700, int(power_style::kPageMargin), this);
    layout->addWidget(page);

    auto *controls = new PowerPanelCard(QStringLiteral("UPS Controls"));
    m_states = new PowerPanelStatusLine(QStringLiteral("States"));
    m_alarms = new PowerPanelStatusLine(QStringLiteral("Alarms"));
    m_alarms->setObjectName(QStringLiteral("ups-alarm"));
    m_status = new PowerPanelStatusLine(QStringLiteral("Status"));
    // The three status lines appear in the controls card in this order: States, Alarms, Status.
    for (QWidget *line : QList<QWidget *>{m_states, m_alarms, m_status})
        controls->body()->addWidget(line);

    auto *gauges = new PowerPanelCard;
    auto *gaugeRow = new QHBoxLayout;
    gaugeRow->setSpacing(48);
    m_loadGauge = new SemicircleGauge(130);
    m_loadGauge->setUnit(QStringLiteral("kW"));
    m_loadGauge->setCaption(QStringLiteral("Load Power"));
    m_batteryGauge = new SemicircleGauge(130);
    m_batteryGauge->setUnit(QStringLiteral("%"));
    m_batteryGauge->setCaption(QStringLiteral("Battery Capacity"));
    // Stretches on both sides keep the pair of gauges centred in the card.
    gaugeRow->addStretch(1);
    gaugeRow->addWidget(m_loadGauge);
    gaugeRow->addWidget(m_batteryGauge);
    gaugeRow->addStretch(1);
    gauges->body()->addLayout(gaugeRow);

    auto *readoutCard = new PowerPanelCard;
    m_readouts = new PowerPanelReadoutGrid;
    m_readouts->setObjectName(QStringLiteral("power-panel-readouts"));
    readoutCard->body()->addWidget(m_readouts);

    for (QWidget *widget : QList<QWidget *>{controls, gauges, readoutCard})
        page->column()->addWidget(widget);
    page->column()->addStretch(1);
    // Initial fill, so the widgets show the current bindings before any change arrives.
    refreshView();
}

void UpsGenericPanel::refreshView()
{
    const SmartObject &object = panelObject();
    // Built fresh on every refresh from the current bindings and values, so it never holds stale
    // lookups.
    const FieldReader field(object.fieldBindings(), services().systemValues->map());
    // Any phaseType other than "three", including an empty one, is treated as single phase.
    const bool threePhase = object.phaseType() == QLatin1StringView("three");
    // Without a configured capacity, the load gauge uses 12 as its full scale.
    const double capacity = object.upsCapacityKw().value_or(12);

    m_states->setValue(field.text(QStringLiteral("mode")).value_or(QStringLiteral("--")));
    const auto alarm = field.text(QStringLiteral("alarmText"));
    // The colour is chosen from the optional alarm itself, so an unbound alarm gets alarmColour's
    // empty-value colour while showing "--".
    m_alarms->setValue(alarm.value_or(QStringLiteral("--")), alarmColour(alarm));
    const auto status = field.text(QStringLiteral("statusText"));
    // The Status line disappears when its field is unbound, and its text is cleared so no stale
    // value remains.
    m_status->setVisible(status.has_value());
    m_status->setValue(status.value_or(QString()));

    const auto load = field.number(QStringLiteral("loadPowerTotal"));
    m_loadGauge->setReading(load.value_or(0), capacity, power_style::kAccent, formatReadout(load, 1));
    const auto battery = field.number(QStringLiteral("batteryCapacity"));
    // Battery capacity is always drawn on a fixed 0 to 100 scale.
    m_batteryGauge->setReading(battery.value_or(0), 100, power_style::kAmber, formatReadout(battery, 0));

    ReadoutItems items;
    const int phases = threePhase ? 3 : 1;
    // Appends the phase number to the key and to the label. For three phases, "outputVoltageL"
    // becomes outputVoltageL1 to L3, labelled "Output Voltage L1" to "L3"; for a single phase,
    // only L1 is added.
    const auto perPhase = [&](const QString &label, const QString &key, int decimals, const QString &unit) {
        for (int phase = 1; phase <= phases; ++phase) {
            const QString n = QString::number(phase);
            items.append({label + QStringLiteral(" L") + n, formatReadout(field.number(key + n), decimals, unit)});
        }
    };
    const auto single = [&](const QString &label, const QString &key, int decimals, const QString &unit) {
        items.append({label, formatReadout(field.number(key), decimals, unit)});
    };
    // The order of these calls sets the row order in the grid.
    perPhase(QStringLiteral("Output Voltage"), QStringLiteral("outputVoltageL"), 1, QStringLiteral(" V"));
    perPhase(QStringLiteral("Output Current"), QStringLiteral("outputCurrentL"), 1, QStringLiteral(" A"));
    perPhase(QStringLiteral("Load"), QStringLiteral("loadPercentL"), 0, QStringLiteral(" %"));
    single(QStringLiteral("Load Total"), QStringLiteral("loadPercentTotal"), 0, QStringLiteral(" %"));
    perPhase(QStringLiteral("Input Mains"), QStringLiteral("inputMainsVoltageL"), 1, QStringLiteral(" V"));
    single(QStringLiteral("UPS DC"), QStringLiteral("batteryVoltage"), 1, QStringLiteral(" V"));
    single(QStringLiteral("Temperature"), QStringLiteral("temperature"), 0, QStringLiteral(" °C"));
    single(QStringLiteral("Backup Time"), QStringLiteral("backupTimeRemaining"), 0, QStringLiteral(" min"));
    single(QStringLiteral("Output Frequency"), QStringLiteral("outputFrequency"), 1, QStringLiteral(" Hz"));
    single(QStringLiteral("Input Mains Frequency"), QStringLiteral("inputMainsFrequency"), 1, QStringLiteral(" Hz"));
    // Replaces all rows at once, so a switch between one and three phases takes effect on the next
    // refresh.
    m_readouts->setItems(items);
}

} // namespace tamsorel
