// What an object does, derived from its fields: the addresses and system
// value keys that feed its live value, the command it runs, the popup it
// opens. Every screen asks these instead of testing fields itself.

#include "models/smart_object.h"

#include "models/json_reading.h"
#include "models/smart_object_data.h"

#include <algorithm>
#include <array>

namespace tamsorel {

namespace {

using OptionalText = SmartObject::OptionalText;

// Present and not empty; in this file a present but empty text counts as having no value.
bool isNonEmpty(const OptionalText &text)
{
    return text && !text->isEmpty();
}

// True only when text is present and exactly equals one entry of set; the match is case-sensitive.
template <std::size_t N>
bool contains(const std::array<QLatin1StringView, N> &set, const OptionalText &text)
{
    return text && std::find(set.begin(), set.end(), *text) != set.end();
}

// Non-empty addresses in order, each once, at its first position.
QStringList distinctAddresses(std::initializer_list<const OptionalText *> addresses)
{
    QStringList result;
    for (const OptionalText *address : addresses) {
        // Each address is checked against the result so far. E.g. feedback "1/1/1", value "1/1/2"
        // and group "1/1/1" give ["1/1/1", "1/1/2"].
        if (isNonEmpty(*address) && !result.contains(**address))
            result.append(**address);
    }
    return result;
}

// Object types that a KNX tap can write directly; isToggleWritable checks them.
constexpr std::array toggleTypes = {QLatin1StringView("switch"), QLatin1StringView("ac-control"), QLatin1StringView("scene"),
                                    QLatin1StringView("sun-track")};

// System value keys that systemObjectValueKey suffixes with a date format.
constexpr std::array datedSystemValues = {QLatin1StringView("prayer-hijri-date"), QLatin1StringView("prayer-next-event-date"),
                                          QLatin1StringView("christian-next-event-date")};

// Object types that isSystemObjectValueSource accepts as shows of a system object value.
constexpr std::array systemValueSourceTypes = {QLatin1StringView("state-action"), QLatin1StringView("analog-value"),
                                               QLatin1StringView("energy-flow-line"), QLatin1StringView("system-text")};

// Command ids that integrationAction passes on with all their parameters.
constexpr std::array integrationCommands = {
    QLatin1StringView("hue-light-on-off"),     QLatin1StringView("hue-light-toggle"),   QLatin1StringView("hue-light-brightness"),
    QLatin1StringView("hue-light-color-temp"), QLatin1StringView("hue-light-color"),    QLatin1StringView("hue-recall-scene"),
    QLatin1StringView("bacnet-write-point"),   QLatin1StringView("lutron-set-level"),   QLatin1StringView("lutron-raise"),
    QLatin1StringView("lutron-lower"),         QLatin1StringView("lutron-stop"),        QLatin1StringView("lutron-press-button"),
    QLatin1StringView("lutron-recall-scene"),  QLatin1StringView("appletv-button"),     QLatin1StringView("appletv-power"),
    QLatin1StringView("appletv-set-volume"),   QLatin1StringView("appletv-launch-app"), QLatin1StringView("ir-send"),
};

// Command ids that networkAction passes on with all their parameters.
constexpr std::array networkCommands = {
    QLatin1StringView("network-refresh-input"), QLatin1StringView("network-run-output"),
    QLatin1StringView("network-http-request"),  QLatin1StringView("network-tcp-command"),
    QLatin1StringView("network-udp-command"),   QLatin1StringView("network-wake-on-lan"),
};

// Both page-change commands; navigationTargetPageId accepts either, and navigatesAllClients
// accepts only the all-clients one.
constexpr std::array pageChangeCommands = {QLatin1StringView("change-ui-page-all"), QLatin1StringView("change-ui-page-client")};

// One row of a lookup table: an exact command id and the text it maps to.
struct CommandEntry {
    QLatin1StringView commandId;
    QLatin1StringView value;
};

// Maps each KNX send command to the datapoint type text that knxSystemCommandDpt returns.
constexpr std::array knxSendCommands = {
    CommandEntry{QLatin1StringView("knx-send-bit-dpt-1"), QLatin1StringView("1.001")},
    CommandEntry{QLatin1StringView("knx-send-4-bit-dpt-3"), QLatin1StringView("3.007")},
    CommandEntry{QLatin1StringView("knx-send-byte-unsigned-dpt-5"), QLatin1StringView("5.001")},
    CommandEntry{QLatin1StringView("knx-send-byte-signed-dpt-6"), QLatin1StringView("6.010")},
    CommandEntry{QLatin1StringView("knx-send-2-byte-unsigned-dpt-7"), QLatin1StringView("7.001")},
    CommandEntry{QLatin1StringView("knx-send-2-byte-signed-dpt-8"), QLatin1StringView("8.001")},
    CommandEntry{QLatin1StringView("knx-send-float-2-byte-dpt-9"), QLatin1StringView("9.001")},
    CommandEntry{QLatin1StringView("knx-send-4-byte-unsigned-dpt-12"), QLatin1StringView("12.001")},
    CommandEntry{QLatin1StringView("knx-send-4-byte-signed-dpt-13"), QLatin1StringView("13.001")},
    CommandEntry{QLatin1StringView("knx-send-float-4-byte-dpt-14"), QLatin1StringView("14.000")},
    CommandEntry{QLatin1StringView("knx-send-string-dpt-16"), QLatin1StringView("16.001")},
    CommandEntry{QLatin1StringView("knx-send-3-byte-unsigned"), QLatin1StringView("12.001")},
    CommandEntry{QLatin1StringView("knx-send-scene-number-dpt-17"), QLatin1StringView("17.001")},
};

// Maps each UI command to its scope text; being listed here is what makes uiCommand return a
// command.
constexpr std::array uiCommandScopes = {
    CommandEntry{QLatin1StringView("change-ui-page-client"), QLatin1StringView("client")},
    CommandEntry{QLatin1StringView("show-popup-all"), QLatin1StringView("all")},
    CommandEntry{QLatin1StringView("show-popup-user"), QLatin1StringView("user")},
    CommandEntry{QLatin1StringView("show-popup-client"), QLatin1StringView("client")},
    CommandEntry{QLatin1StringView("close-popup-all"), QLatin1StringView("all")},
    CommandEntry{QLatin1StringView("close-popup-user"), QLatin1StringView("user")},
    CommandEntry{QLatin1StringView("close-popup-client"), QLatin1StringView("client")},
    CommandEntry{QLatin1StringView("toggle-object-visibility-all"), QLatin1StringView("all")},
    CommandEntry{QLatin1StringView("toggle-object-visibility-client"), QLatin1StringView("client")},
    CommandEntry{QLatin1StringView("toggle-page-visibility-all"), QLatin1StringView("all")},
    CommandEntry{QLatin1StringView("toggle-page-visibility-client"), QLatin1StringView("client")},
    CommandEntry{QLatin1StringView("set-header-warning-color-all"), QLatin1StringView("all")},
    CommandEntry{QLatin1StringView("set-header-warning-color-client"), QLatin1StringView("client")},
    CommandEntry{QLatin1StringView("start-audio-notification-all"), QLatin1StringView("all")},
    CommandEntry{QLatin1StringView("stop-audio-notification-all"), QLatin1StringView("all")},
    CommandEntry{QLatin1StringView("start-audio-notification-associated"), QLatin1StringView("user")},
    CommandEntry{QLatin1StringView("stop-audio-notification-associated"), QLatin1StringView("user")},
    CommandEntry{QLatin1StringView("disable-sip-ring-all"), QLatin1StringView("all")},
    CommandEntry{QLatin1StringView("disable-sip-ring-client"), QLatin1StringView("client")},
    CommandEntry{QLatin1StringView("disable-sip-ring-user"), QLatin1StringView("user")},
    CommandEntry{QLatin1StringView("knx-read-group-address"), QLatin1StringView("server")},
};

// Linear search for an exact id with the first match winning; a missing id, or one not in the
// table, gives none.
template <std::size_t N>
OptionalText lookUp(const std::array<CommandEntry, N> &table, const OptionalText &commandId)
{
    if (!commandId)
        return std::nullopt;
    for (const CommandEntry &entry : table) {
        if (entry.commandId == *commandId)
            return QString(entry.value);
    }
    return std::nullopt;
}

// A parameter as non-empty text; none for other values.
OptionalText nonEmptyText(const std::optional<QJsonValue> &value)
{
    // A number parameter is not converted, so {"pageId": 3} yields none.
    if (value && value->isString() && !value->toString().isEmpty())
        return value->toString();
    return std::nullopt;
}

} // namespace

// Looks up a command's scope, e.g. "show-popup-user" gives "user" and an unlisted id gives none.
std::optional<QString> uiCommandScope(const QString &commandId)
{
    return lookUp(uiCommandScopes, commandId);
}

// Exact, case-sensitive match, so "knx" is not "KNX"; an absent protocol matches nothing.
bool SmartObject::hasProtocol(QLatin1StringView protocol) const
{
    return d->protocol && *d->protocol == protocol;
}

bool SmartObject::hasType(QLatin1StringView type) const
{
    return d->type == type;
}

// None when json::isAbsent judges the value absent; otherwise the parameter as stored, whatever
// its JSON type.
std::optional<QJsonValue> SmartObject::commandParameter(QLatin1StringView name) const
{
    const QJsonValue value = d->commandParameters.value(name);
    if (json::isAbsent(value))
        return std::nullopt;
    return value;
}

// A missing key and a stored empty binding both become none.
SmartObject::OptionalText SmartObject::fieldBinding(QLatin1StringView name) const
{
    const QString binding = d->fieldBindings.value(name);
    return binding.isEmpty() ? std::nullopt : OptionalText(binding);
}

// --- Live value addressing

QStringList SmartObject::busValueAddressCandidates() const
{
    // The order sets precedence: feedback and status addresses first, then the written
    // valueAddress, with groupAddress last. Extra fields are none when the object has no extras
    // block, so those slots are skipped.
    return distinctAddresses({&d->feedbackAddress, &d->valueFeedbackAddress, &statusIndicationAddress(),
                              &valueReceivedAddress(), &d->valueAddress, &convertedSpeedAddress(), &d->groupAddress});
}

QStringList SmartObject::dimmerBrightnessAddressCandidates() const
{
    // A narrower list for brightness: value feedback, then valueReceivedAddress, then
    // valueAddress; switching and status addresses are left out.
    return distinctAddresses({&d->valueFeedbackAddress, &valueReceivedAddress(), &d->valueAddress});
}

SmartObject::OptionalText SmartObject::systemObjectValueKey() const
{
    if (!systemObjectSourceId())
        return std::nullopt;
    QString key = *systemObjectSourceId();
    // Seven is the length of "system:"; e.g. "system:time" becomes "time".
    if (key.startsWith(QLatin1StringView("system:")))
        key.remove(0, 7);
    // A source of just "system:" yields none.
    if (key.isEmpty())
        return std::nullopt;
    // Dated values: "prayer-hijri-date" with no format or "short" stays as it is; with the format
    // "long" it becomes "prayer-hijri-date:long". Dated keys return here, so they never get the
    // 24-hour suffix.
    if (contains(datedSystemValues, key)) {
        const QString format = systemObjectDateFormat().value_or(QStringLiteral("short"));
        return format == QLatin1StringView("short") ? key : key + QLatin1Char(':') + format;
    }
    // Other keys get ":24h" only for the "24-hour" format; e.g. "time" becomes "time:24h", and any
    // other format, or none, leaves the key bare.
    if (systemObjectTimeFormat() == QLatin1StringView("24-hour"))
        return key + QLatin1StringView(":24h");
    return key;
}

SmartObject::OptionalText SmartObject::genericSystemValueKey() const
{
    // Fallback order: a system object key wins; then Lutron and Hue use their "level" binding;
    // Zigbee and Modbus use valueAddress; a Zigbee switch without one uses groupAddress.
    if (OptionalText key = systemObjectValueKey())
        return key;
    // Lutron and Hue return here even when the binding is missing, so they never fall through to
    // the addresses below.
    if (hasProtocol(QLatin1StringView("Lutron")) || hasProtocol(QLatin1StringView("Hue")))
        return fieldBinding(QLatin1StringView("level"));
    const bool zigbee = hasProtocol(QLatin1StringView("Zigbee"));
    if ((zigbee || hasProtocol(QLatin1StringView("Modbus"))) && isNonEmpty(d->valueAddress))
        return d->valueAddress;
    if (zigbee && hasType(QLatin1StringView("switch")) && isNonEmpty(d->groupAddress))
        return d->groupAddress;
    return std::nullopt;
}

bool SmartObject::takesLiveValue() const
{
    // True when any bus address candidate exists or a generic system key can be built.
    return !busValueAddressCandidates().isEmpty() || genericSystemValueKey().has_value();
}

bool SmartObject::isSystemObjectValueSource() const
{
    // Needs both a listed type and a non-empty source id. The id need not yield a key: "system:"
    // passes here although systemObjectValueKey gives none for it.
    return contains(systemValueSourceTypes, d->type) && isNonEmpty(systemObjectSourceId());
}

// --- Command roles

SmartObject::OptionalText SmartObject::navigationTargetPageId() const
{
    // pageId wins over functionId; each must be non-empty text, so a number or a blank id is
    // ignored.
    if (!contains(pageChangeCommands, d->systemCommandId))
        return std::nullopt;
    if (OptionalText pageId = nonEmptyText(commandParameter(QLatin1StringView("pageId"))))
        return pageId;
    return nonEmptyText(commandParameter(QLatin1StringView("functionId")));
}

bool SmartObject::opensDefaultPanel() const
{
    // A page-change command with no usable target opens the default panel instead.
    return contains(pageChangeCommands, d->systemCommandId) && !navigationTargetPageId();
}

bool SmartObject::navigatesAllClients() const
{
    // True for change-ui-page-all whether it names a page or opens the default panel.
    return d->systemCommandId == QLatin1StringView("change-ui-page-all") && (navigationTargetPageId() || opensDefaultPanel());
}

std::optional<UiCommand> SmartObject::uiCommand() const
{
    // Any id in uiCommandScopes qualifies, and the command carries the id and all parameters.
    // change-ui-page-client is also a page-change command, so it yields a navigation target as
    // well.
    if (!lookUp(uiCommandScopes, d->systemCommandId))
        return std::nullopt;
    return UiCommand{*d->systemCommandId, d->commandParameters};
}

std::optional<CanAction> SmartObject::canAction() const
{
    // Only can-run-command qualifies. A canCommandId that is not text gives an empty id, and a
    // value whose text from json::toText is empty gives none.
    if (d->systemCommandId != QLatin1StringView("can-run-command"))
        return std::nullopt;
    const std::optional<QJsonValue> commandId = commandParameter(QLatin1StringView("canCommandId"));
    const std::optional<QJsonValue> value = commandParameter(QLatin1StringView("value"));
    const QString valueText = value ? json::toText(*value) : QString();
    return CanAction{commandId && commandId->isString() ? commandId->toString() : QString(),
                     valueText.isEmpty() ? std::nullopt : OptionalText(valueText)};
}

std::optional<NetworkAction> SmartObject::networkAction() const
{
    if (!contains(networkCommands, d->systemCommandId))
        return std::nullopt;
    return NetworkAction{*d->systemCommandId, d->commandParameters};
}

std::optional<ModbusAction> SmartObject::modbusAction() const
{
    // Two ids give one action: run reads modbusCommandId, write reads modbusValueId, and the flag
    // records which. A missing value defaults to "1".
    const bool run = d->systemCommandId == QLatin1StringView("modbus-run-command");
    if (!run && d->systemCommandId != QLatin1StringView("modbus-write-value"))
        return std::nullopt;
    const std::optional<QJsonValue> identifier =
        commandParameter(run ? QLatin1StringView("modbusCommandId") : QLatin1StringView("modbusValueId"));
    const std::optional<QJsonValue> value = commandParameter(QLatin1StringView("value"));
    return ModbusAction{identifier && identifier->isString() ? identifier->toString() : QString(), run,
                        value ? json::toText(*value) : QStringLiteral("1")};
}

std::optional<IntegrationAction> SmartObject::integrationAction() const
{
    if (!contains(integrationCommands, d->systemCommandId))
        return std::nullopt;
    return IntegrationAction{*d->systemCommandId, d->commandParameters};
}

SmartObject::OptionalText SmartObject::knxSystemCommandDpt() const
{
    // E.g. knx-send-bit-dpt-1 gives "1.001"; any other command gives none, which isTappable reads
    // as no KNX send.
    return lookUp(knxSendCommands, d->systemCommandId);
}

QString SmartObject::knxSystemCommandGroupAddress() const
{
    // A groupAddress parameter that is non-blank after trimming overrides the object's own, e.g. "
    // 1/2/3 " gives "1/2/3". A blank one falls back to the field, which is not trimmed, and with
    // no field the result is empty text.
    const std::optional<QJsonValue> address = commandParameter(QLatin1StringView("groupAddress"));
    if (address && address->isString()) {
        const QString trimmed = address->toString().trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return d->groupAddress.value_or(QString());
}

QJsonValue SmartObject::knxSystemCommandValue() const
{
    // An absent value parameter defaults to the text "1"; a present value keeps its JSON type.
    return commandParameter(QLatin1StringView("value")).value_or(QJsonValue(QStringLiteral("1")));
}

// --- Integration identities

SmartObject::OptionalText SmartObject::hueDeviceId() const
{
    // Hue and Lutron identities come from the same deviceId binding and are told apart only by
    // protocol.
    return hasProtocol(QLatin1StringView("Hue")) ? fieldBinding(QLatin1StringView("deviceId")) : std::nullopt;
}

SmartObject::OptionalText SmartObject::lutronDeviceId() const
{
    return hasProtocol(QLatin1StringView("Lutron")) ? fieldBinding(QLatin1StringView("deviceId")) : std::nullopt;
}

// --- Tap and popup roles

bool SmartObject::isToggleWritable() const
{
    // Needs KNX, a toggle type and a groupAddress that is non-blank after trimming, so "  " does
    // not count. A switch with usePopup is left to isSwitchPopupTarget.
    return hasProtocol(QLatin1StringView("KNX")) && contains(toggleTypes, d->type)
        && !(hasType(QLatin1StringView("switch")) && d->usePopup) && d->groupAddress && !d->groupAddress->trimmed().isEmpty();
}

bool SmartObject::isZigbeeSwitchTapTarget() const
{
    // Needs a Zigbee switch with a non-empty groupAddress and no popup; unlike the KNX test, this
    // address is not trimmed.
    return hasProtocol(QLatin1StringView("Zigbee")) && hasType(QLatin1StringView("switch")) && !d->usePopup
        && isNonEmpty(d->groupAddress);
}

bool SmartObject::isLutronSwitchTapTarget() const
{
    // lutronDeviceId already requires the Lutron protocol, so only the type is checked here.
    return lutronDeviceId() && hasType(QLatin1StringView("switch"));
}

bool SmartObject::isHueSwitchTapTarget() const
{
    return hueDeviceId() && hasType(QLatin1StringView("switch"));
}

bool SmartObject::isHueDimmerPopupTarget() const
{
    return hueDeviceId() && hasType(QLatin1StringView("dimmer-light"));
}

bool SmartObject::isHueRgbPopupTarget() const
{
    return hueDeviceId() && hasType(QLatin1StringView("rgb-lamp"));
}

bool SmartObject::isLutronDimmerPopupTarget() const
{
    // An RGB lamp with a Lutron device also opens the Lutron dimmer popup.
    return lutronDeviceId() && (hasType(QLatin1StringView("dimmer-light")) || hasType(QLatin1StringView("rgb-lamp")));
}

bool SmartObject::isLutronShutterPopupTarget() const
{
    return lutronDeviceId() && hasType(QLatin1StringView("roller-shutter"));
}

bool SmartObject::isDimmerPopupTarget() const
{
    return hasProtocol(QLatin1StringView("KNX")) && hasType(QLatin1StringView("dimmer-light"));
}

bool SmartObject::isSwitchPopupTarget() const
{
    // usePopup or timeSchedule opens the popup. With timeSchedule alone, the switch is
    // toggle-writable as well.
    return hasProtocol(QLatin1StringView("KNX")) && hasType(QLatin1StringView("switch")) && (d->usePopup || d->timeSchedule);
}

bool SmartObject::isHvacPopupTarget() const
{
    return hasProtocol(QLatin1StringView("KNX")) && hasType(QLatin1StringView("hvac"));
}

bool SmartObject::isRgbPopupTarget() const
{
    return hasProtocol(QLatin1StringView("KNX")) && hasType(QLatin1StringView("rgb-lamp"));
}

bool SmartObject::isShutterPopupTarget() const
{
    return hasProtocol(QLatin1StringView("KNX")) && hasType(QLatin1StringView("roller-shutter"));
}

bool SmartObject::isFanPopupTarget() const
{
    return hasProtocol(QLatin1StringView("KNX")) && hasType(QLatin1StringView("ceiling-fan"));
}

bool SmartObject::isCameraPopupTarget() const
{
    // Cameras open their popup whatever their protocol.
    return hasType(QLatin1StringView("camera"));
}

bool SmartObject::isZigbeeRgbLightPopupTarget() const
{
    return hasProtocol(QLatin1StringView("Zigbee")) && hasType(QLatin1StringView("rgb-lamp"));
}

bool SmartObject::isTappable() const
{
    // An object takes taps when any navigation, command, tap or popup role matches.
    // navigate-back-previous-page is tested only here, by its id.
    return navigationTargetPageId() || opensDefaultPanel() || uiCommand() || canAction() || networkAction()
        || modbusAction() || integrationAction() || d->systemCommandId == QLatin1StringView("navigate-back-previous-page")
        || knxSystemCommandDpt() || isToggleWritable() || isZigbeeSwitchTapTarget() || isLutronSwitchTapTarget()
        || isHueSwitchTapTarget() || isHueDimmerPopupTarget() || isHueRgbPopupTarget() || isLutronDimmerPopupTarget()
        || isLutronShutterPopupTarget() || isDimmerPopupTarget() || isSwitchPopupTarget() || isHvacPopupTarget()
        || isRgbPopupTarget() || isShutterPopupTarget() || isFanPopupTarget() || isCameraPopupTarget()
        || isZigbeeRgbLightPopupTarget();
}

// --- Other roles

bool SmartObject::hasWhiteChannel() const
{
    // A white channel comes from either white address being non-empty, or from an rgbType that
    // starts with "RGBW" (case-sensitive), e.g. "RGBWW" matches and "rgbw" does not.
    return isNonEmpty(whiteAddress()) || isNonEmpty(whiteFeedbackAddress())
        || (rgbType() && rgbType()->startsWith(QLatin1StringView("RGBW")));
}

std::optional<FeedbackState> SmartObject::activeFeedbackState() const
{
    if (d->feedbackStates.isEmpty())
        return std::nullopt;
    // A missing display value counts as 0, e.g. states at thresholds 0 and 10 select the 0 state.
    const double value = d->displayValue.value_or(0);
    // The highest threshold the value reaches; among equal thresholds the
    // first in document order. Comparisons with NaN are false, so a value or
    // threshold that is not a number never matches.
    const FeedbackState *active = nullptr;
    for (const FeedbackState &state : d->feedbackStates) {
        if (value >= state.threshold() && (!active || state.threshold() > active->threshold()))
            active = &state;
    }
    // When no threshold is reached, e.g. value 5 against thresholds 10 and 20, the first state is
    // returned.
    return active ? *active : d->feedbackStates.first();
}

} // namespace tamsorel
