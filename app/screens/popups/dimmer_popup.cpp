/*
 * Specialises KnxLevelPopup for a dimmer: the base runs the writes, the draft level and the
 * rollback, while these overrides supply the level address (the object's value address), the
 * readout and the two error texts, and decide that ON and OFF carry no level.
 */
#include "screens/popups/dimmer_popup.h"

#include "screens/popups/popup_palette.h"
#include "services/actions/object_actions_decision.h"

#include <QLabel>

#include <cmath>

namespace tamsorel {

using namespace popup_palette;

DimmerPopup::DimmerPopup(const SmartObject &object, GatewayClient &client, std::function<void(double)> onValue,
                         TimerScheduleLink schedule, QWidget *parent)
    : KnxLevelPopup(object, client, std::move(onValue), titleFor(object, QStringLiteral("Dimmer Light")), parent)
{
    setObjectName(QStringLiteral("dimmer-popup"));
    addSliderRow(5);
    m_value = makeLabel(QString(), 20, QFont::Bold, kText);
    m_value->setObjectName(QStringLiteral("level-value"));
    m_value->setMinimumWidth(64);
    addStateRow(QStringLiteral("Dimming"), m_value);
    // The Configure Time button appears only for objects with a time schedule; the schedule link
    // is moved into it.
    if (object.timeSchedule())
        body()->addWidget(new ConfigureTimeButton(this, object, client, std::move(schedule), false));
    // Called last because refreshReadout writes into m_value, which must exist by then.
    refresh();
}

DimmerPopup::~DimmerPopup() = default;

QString DimmerPopup::subject() const
{
    return labelOr(object(), QStringLiteral("Dimmer"));
}

void DimmerPopup::refreshReadout()
{
    // std::lround rounds halves away from zero: a draft of 42.5 shows as 43%.
    m_value->setText(QString::number(std::lround(draftValue())) + QStringLiteral("%"));
}

QString DimmerPopup::levelAddress() const
{
    return object().valueAddress().value_or(QString());
}

QString DimmerPopup::missingLevelAddressText() const
{
    return QStringLiteral("Set a value group address for ") + subject() + QStringLiteral(".");
}

QString DimmerPopup::missingSwitchAddressText() const
{
    return QStringLiteral("Set a group address for ") + subject() + QStringLiteral(".");
}

// Example: an ON press without a level gives nullopt, so only the switch is written; a slider
// release at 60 gives 60.
std::optional<double> DimmerPopup::levelToWrite(bool, bool levelGiven, double value) const
{
    // ON and OFF switch only; the dimmer keeps its own brightness.
    return levelGiven ? std::optional<double>(value) : std::nullopt;
}

} // namespace tamsorel
