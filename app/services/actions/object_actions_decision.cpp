/*
 * Turns an object's roles into one TapOutcome without any side effect. decideObjectTap checks
 * navigation first, then the default panel, then device popups, then integration devices, then
 * gateway commands, and last the KNX toggle; the first check that matches decides. Each helper
 * returns nullopt when none of its roles apply, which passes the object on to the next step. An
 * incomplete command becomes a ShowMessage naming what to set, instead of a command the gateway
 * cannot run.
 */
#include "services/actions/object_actions_decision.h"

#include "models/smart_object.h"

namespace tamsorel {

namespace {

std::optional<PopupKind> devicePopup(const SmartObject &object)
{
    // The order of these checks is the priority among roles: an object that is both a dimmer and a
    // switch popup target opens the dimmer popup.
    if (object.isDimmerPopupTarget())
        return PopupKind::Dimmer;
    // Before the toggle: a switch with a time schedule opens its popup
    // (where the timers are) instead of toggling.
    if (object.isSwitchPopupTarget())
        return PopupKind::Switch;
    if (object.isHvacPopupTarget())
        return PopupKind::Hvac;
    if (object.isRgbPopupTarget())
        return PopupKind::Rgb;
    if (object.isShutterPopupTarget())
        return PopupKind::Shutter;
    if (object.isFanPopupTarget())
        return PopupKind::Fan;
    if (object.isCameraPopupTarget())
        return PopupKind::Camera;
    if (object.isZigbeeRgbLightPopupTarget())
        return PopupKind::ZigbeeLight;
    return std::nullopt;
}

std::optional<TapOutcome> integrationDevice(const SmartObject &object)
{
    // Hue, Lutron and Zigbee toggles and popups are reached only after devicePopup has found no
    // popup for the object.
    if (object.isZigbeeSwitchTapTarget())
        return tap::ToggleZigbee{};
    if (object.isHueSwitchTapTarget())
        return tap::ToggleHue{};
    if (object.isHueRgbPopupTarget())
        return tap::OpenPopup{PopupKind::HueLight};
    if (object.isHueDimmerPopupTarget())
        return tap::OpenPopup{PopupKind::HueLevel};
    if (object.isLutronSwitchTapTarget())
        return tap::ToggleLutron{};
    if (object.isLutronDimmerPopupTarget())
        return tap::OpenPopup{PopupKind::LutronLevel};
    if (object.isLutronShutterPopupTarget())
        return tap::OpenPopup{PopupKind::LutronShutter};
    return std::nullopt;
}

std::optional<TapOutcome> gatewayCommand(const SmartObject &object)
{
    // A CAN action without a command ID is reported, not run; with one, the whole action travels
    // in the outcome.
    if (const auto can = object.canAction()) {
        if (can->canCommandId.isEmpty())
            return tap::ShowMessage{QStringLiteral("Choose the CAN command for ") + labelOr(object, QStringLiteral("this button"))
                                    + QStringLiteral(" in the Configurator.")};
        return tap::RunCan{*can};
    }
    // Only this one system command ID is handled here; any other falls through to the checks
    // below.
    if (object.systemCommandId() == QLatin1String("navigate-back-previous-page"))
        return tap::GoBack{};
    if (const auto command = object.uiCommand())
        return tap::RunUiCommand{*command};
    if (const auto network = object.networkAction())
        return tap::RunNetwork{*network};
    if (const auto modbus = object.modbusAction()) {
        if (modbus->identifier.isEmpty())
            return tap::ShowMessage{QStringLiteral("Choose the Modbus ")
                                    + (modbus->isRunCommand ? QStringLiteral("command") : QStringLiteral("datapoint"))
                                    + QStringLiteral(" for ") + labelOr(object, QStringLiteral("this button"))
                                    + QStringLiteral(" in the Configurator.")};
        return tap::RunModbus{*modbus};
    }
    if (const auto integration = object.integrationAction())
        return tap::RunIntegration{*integration};
    // A KNX system command needs both a DPT and a group address; the value is passed on as the
    // object holds it.
    if (const auto dpt = object.knxSystemCommandDpt()) {
        const QString groupAddress = object.knxSystemCommandGroupAddress();
        if (groupAddress.isEmpty())
            return tap::ShowMessage{QStringLiteral("Set a KNX group address for ") + labelOr(object, QStringLiteral("Action"))
                                    + QStringLiteral(".")};
        return tap::SendKnx{*dpt, groupAddress, object.knxSystemCommandValue()};
    }
    return std::nullopt;
}

} // namespace

// Used by the messages above and by the integration commands; an unlabelled object reads as the
// given fallback, such as "this button".
QString labelOr(const SmartObject &object, const QString &fallback)
{
    return object.label().isEmpty() ? fallback : object.label();
}

TapOutcome decideObjectTap(const SmartObject &object, const std::optional<QString> &defaultPanelId)
{
    // A page change button only ever navigates, even when its command is
    // also a UI command; without any page to go to it does nothing rather
    // than send a page change to the gateway that names no page.
    if (const auto target = object.navigationTargetPageId())
        return tap::Navigate{*target, object.navigatesAllClients()};
    if (object.opensDefaultPanel()) {
        if (defaultPanelId)
            return tap::Navigate{*defaultPanelId, object.navigatesAllClients()};
        return tap::Nothing{};
    }
    if (const auto popup = devicePopup(object))
        return tap::OpenPopup{*popup};
    if (auto outcome = integrationDevice(object))
        return *outcome;
    if (auto outcome = gatewayCommand(object))
        return *outcome;
    // Reached only when no other role took the tap; a writable toggle then flips over KNX.
    if (object.isToggleWritable())
        return tap::ToggleKnx{};
    return tap::Nothing{};
}

} // namespace tamsorel
