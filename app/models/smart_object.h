#pragma once

#include "models/feedback_state.h"
#include "models/graph_series_config.h"
#include "models/json_path.h"
#include "models/object_command.h"
#include "models/smart_object_fields.h"
#include "models/switch_schedule_timer.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace tamsorel {

// One object an installer placed on a page: a switch, a dimmer, a meter, a
// text, a camera... A flat, immutable record of its keys; what it does
// follows from them (the roles below). Copies share one body, so pages and
// filtered projects hold the same objects without duplicating them.
class SmartObject {
public:
    using OptionalText = std::optional<QString>;
    using OptionalReal = std::optional<double>;
    using OptionalBool = std::optional<bool>;

    // An object with every default.
    SmartObject();
    SmartObject(const SmartObject &other);
    SmartObject(SmartObject &&other) noexcept;
    SmartObject &operator=(const SmartObject &other);
    SmartObject &operator=(SmartObject &&other) noexcept;
    ~SmartObject();

    // Raises ProjectFormatError when a listed key has the wrong JSON type.
    static SmartObject fromJson(const QJsonObject &entry, const JsonPath &path = JsonPath(u"smartObject"));

#define TAMSOREL_SMART_OBJECT_ACCESSOR(Type, name, defaultValue) const Type &name() const;
    TAMSOREL_SMART_OBJECT_FIELDS(TAMSOREL_SMART_OBJECT_ACCESSOR)
    TAMSOREL_SMART_OBJECT_EXTRA_FIELDS(TAMSOREL_SMART_OBJECT_ACCESSOR)
#undef TAMSOREL_SMART_OBJECT_ACCESSOR

    const QList<SwitchScheduleTimer> &switchScheduleTimers() const;
    // Only the text entries of the list; the ids of the users who may see it.
    const QStringList &restrictedUserIds() const;
    const QList<FeedbackState> &feedbackStates() const;
    const QList<GraphSeriesConfig> &graphSeries() const;
    // Integration bindings, without entries that were null or empty.
    const QMap<QString, QString> &fieldBindings() const;
    // The latest live value as text, for values that are not numbers.
    const OptionalText &textValue() const;
    // The whole entry as it came, for keys only one kind of object reads.
    const QJsonObject &rawJson() const;

    // Copies that change one thing.
    // `value` is multiplied by `factor`; a none text clears the text value.
    SmartObject withLiveValue(OptionalReal value, const OptionalText &textValue) const;
    SmartObject withSwitchScheduleTimers(const QList<SwitchScheduleTimer> &timers) const;

    // Live value addressing.
    QStringList busValueAddressCandidates() const;
    QStringList dimmerBrightnessAddressCandidates() const;
    OptionalText systemObjectValueKey() const;
    OptionalText genericSystemValueKey() const;
    bool takesLiveValue() const;
    bool isSystemObjectValueSource() const;

    // Command roles.
    OptionalText navigationTargetPageId() const;
    bool opensDefaultPanel() const;
    bool navigatesAllClients() const;
    std::optional<UiCommand> uiCommand() const;
    std::optional<CanAction> canAction() const;
    std::optional<NetworkAction> networkAction() const;
    std::optional<ModbusAction> modbusAction() const;
    std::optional<IntegrationAction> integrationAction() const;
    OptionalText knxSystemCommandDpt() const;
    QString knxSystemCommandGroupAddress() const;
    QJsonValue knxSystemCommandValue() const;

    // Integration identities.
    OptionalText hueDeviceId() const;
    OptionalText lutronDeviceId() const;

    // Tap and popup roles.
    bool isToggleWritable() const;
    bool isZigbeeSwitchTapTarget() const;
    bool isLutronSwitchTapTarget() const;
    bool isHueSwitchTapTarget() const;
    bool isHueDimmerPopupTarget() const;
    bool isHueRgbPopupTarget() const;
    bool isLutronDimmerPopupTarget() const;
    bool isLutronShutterPopupTarget() const;
    bool isDimmerPopupTarget() const;
    bool isSwitchPopupTarget() const;
    bool isHvacPopupTarget() const;
    bool isRgbPopupTarget() const;
    bool isShutterPopupTarget() const;
    bool isFanPopupTarget() const;
    bool isCameraPopupTarget() const;
    bool isZigbeeRgbLightPopupTarget() const;
    // Whether a tap does anything at all; only such objects take taps.
    bool isTappable() const;

    bool hasWhiteChannel() const;
    // The state whose threshold is the highest one the value reaches, else
    // the first state; none without states.
    std::optional<FeedbackState> activeFeedbackState() const;

    // The same body, not a changed copy: nothing about the object can differ.
    // Cheap, so redraws can skip objects a change did not touch.
    bool sharesDataWith(const SmartObject &other) const { return d == other.d; }

    // The shared body and its block of kind-specific keys; only the model's
    // own sources see their definitions.
    struct Data;
    struct Extras;

private:
    explicit SmartObject(QSharedDataPointer<Data> data);

    bool hasProtocol(QLatin1StringView protocol) const;
    bool hasType(QLatin1StringView type) const;
    std::optional<QJsonValue> commandParameter(QLatin1StringView name) const;
    OptionalText fieldBinding(QLatin1StringView name) const;

    QSharedDataPointer<Data> d;
};

} // namespace tamsorel
