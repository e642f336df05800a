/*
 * Builds a read-only card for one additional AC unit: a name, a location and an on/off badge above
 * a two-by-two grid of setpoint, room temperature, mode and fan speed, then a note. showUnit fills
 * every field from the unit's configuration and the system value map it is handed. The card keeps
 * neither, so its owner calls showUnit again whenever values or the selection change.
 */
#include "rendering/panels/facility/ac_additional_unit_card.h"

#include "rendering/panels/blocks/power_panel_style.h"
#include "rendering/panels/blocks/power_panel_text.h"
#include "rendering/panels/facility/facility_widgets.h"
#include "services/power/field_binding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tamsorel {

AcAdditionalUnitCard::AcAdditionalUnitCard(QWidget *parent) : PowerPanelCard({}, {}, parent)
{
    using namespace facility_ui;
    auto *head = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(caption(QStringLiteral("SELECTED UNIT · READ-ONLY")));
    m_name = text({}, 24, power_style::kText, QFont::DemiBold);
    m_name->setObjectName(QStringLiteral("ac-additional-name"));
    m_location = text({}, 13, power_style::kFaint);
    titles->addWidget(m_name);
    titles->addWidget(m_location);
    head->addLayout(titles, 1);
    m_badge = text({}, 16, power_style::kFaint, QFont::Bold);
    m_badge->setObjectName(QStringLiteral("ac-additional-badge"));
    head->addWidget(m_badge, 0, Qt::AlignTop);
    body()->addLayout(head);

    auto *grid = new QGridLayout;
    grid->setSpacing(14);
    // Builds a sub-card with a caption and a "--" number, places it at the grid cell, and returns
    // the number so showUnit can write into it later. The object name makes each value findable by
    // name.
    const auto cell = [&](const QString &title, const QString &name, int row, int column) {
        auto *card = subCard();
        card->body()->addWidget(caption(title));
        auto *value = number(QStringLiteral("--"), 30);
        value->setObjectName(name);
        card->body()->addWidget(value);
        grid->addWidget(card, row, column);
        return value;
    };
    m_setpoint = cell(QStringLiteral("SETPOINT"), QStringLiteral("ac-additional-setpoint"), 0, 0);
    m_room = cell(QStringLiteral("ROOM TEMPERATURE"), QStringLiteral("ac-additional-room"), 0, 1);
    m_mode = cell(QStringLiteral("MODE"), QStringLiteral("ac-additional-mode"), 1, 0);
    m_fan = cell(QStringLiteral("FAN SPEED"), QStringLiteral("ac-additional-fan"), 1, 1);
    body()->addLayout(grid);
    body()->addWidget(text(QStringLiteral("No live control - not a built-in AC Manager unit."), 13, power_style::kFaint));
}

void AcAdditionalUnitCard::showUnit(const AdditionalAcUnit &unit, const SystemValueMap &values)
{
    // A unit with a blank name is shown under a generic name, never as an empty heading.
    m_name->setText(unit.name.isEmpty() ? QStringLiteral("Additional unit") : unit.name);
    m_location->setText(unit.location);
    // An empty location is hidden, so it takes no blank line under the name.
    m_location->setVisible(!unit.location.isEmpty());
    const std::optional<bool> on = asAcBool(additionalUnitField(unit, values, QStringLiteral("onOff")));
    // The badge has three states: ON, OFF, or "--" when the onOff field is absent or not readable
    // as a boolean. Only ON is coloured green.
    m_badge->setText(on ? (*on ? QStringLiteral("ON") : QStringLiteral("OFF")) : QStringLiteral("--"));
    m_badge->setColor(on && *on ? power_style::kGreen : power_style::kFaint);
    // Setpoint and room temperature look up the unit's field binding by key and use its string as
    // the field id. A missing or non-string binding passes an empty id to formatCustomFieldValue.
    const auto bound = [&](const char *key) {
        const QJsonValue id = unit.fieldBindings.value(QLatin1String(key));
        return formatCustomFieldValue(values, id.isString() ? id.toString() : QString());
    };
    m_setpoint->setText(bound("setpoint"));
    m_room->setText(bound("roomTemperature"));
    // Mode and fan speed are read as integers and turned into text by the additional-unit helpers,
    // which also receive an absent value when the field cannot be read.
    m_mode->setText(additionalModeText(asAcInt(additionalUnitField(unit, values, QStringLiteral("mode")))));
    m_fan->setText(additionalFanText(asAcInt(additionalUnitField(unit, values, QStringLiteral("fanVolume")))));
}

} // namespace tamsorel
