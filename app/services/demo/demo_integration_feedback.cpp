/*
 * Turns a command sent to a demo Hue or Lutron object, or a Zigbee light's reported state, into
 * updates for the system values that the object's field bindings name. Both functions build a
 * Reports collector over the object. Each set() call looks the binding name up in the object's
 * field bindings and appends the id and value only when the binding maps to a non-empty id, so
 * bindings the object lacks are skipped without error. integrationFeedback chooses its case from
 * the command id, and for shades also from the object type. It reads values held now through the
 * caller's reader only for toggling and for switching on.
 */
#include "services/demo/demo_integration_feedback.h"

#include "models/smart_object.h"

#include <cmath>

namespace tamsorel::demo {

namespace {

// Keeps a reference to the object, so it must not outlive it; result() returns the entries in the
// order of the set() calls.
class Reports {
public:
    explicit Reports(const SmartObject &object) : m_object(object) {}

    // Only bindings the object has are reported.
    void set(const char *binding, const QJsonValue &value)
    {
        const QString id = m_object.fieldBindings().value(QLatin1String(binding));
        if (!id.isEmpty())
            m_result.append({id, value});
    }
    // currentOf treats the empty id returned here as the sign that the object has no such binding.
    QString idOf(const char *binding) const { return m_object.fieldBindings().value(QLatin1String(binding)); }
    QList<QPair<QString, QJsonValue>> result() const { return m_result; }

private:
    const SmartObject &m_object;
    QList<QPair<QString, QJsonValue>> m_result;
};

// Strings, null, NaN and infinities all give the fallback, so a text "50" counts as the fallback,
// not 50.
double number(const QJsonValue &value, double fallback)
{
    return value.isDouble() && std::isfinite(value.toDouble()) ? value.toDouble() : fallback;
}

} // namespace

QList<QPair<QString, QJsonValue>> integrationFeedback(const SmartObject &object, const QString &commandId,
                                                      const QJsonObject &parameters,
                                                      const SystemValueReader &current)
{
    Reports reports(object);
    const QJsonValue value = parameters.value(QLatin1String("value"));
    // A missing or non-numeric "value" parameter acts as 0.
    const double level = number(value, 0);
    const auto currentOf = [&](const char *binding) {
        const QString id = reports.idOf(binding);
        // An unbound id gives a null value, which number() then turns into its fallback.
        return id.isEmpty() ? QJsonValue() : current(id);
    };
    if (commandId == QLatin1String("hue-light-on-off") || commandId == QLatin1String("hue-light-toggle")) {
        // Toggle turns on when the current level is zero or less, or unreadable, so level 40 turns
        // off and a missing level turns on; on-off treats any non-zero value, negative included,
        // as on.
        const bool on = commandId == QLatin1String("hue-light-toggle") ? number(currentOf("level"), 0) <= 0
                                                                       : level != 0;
        reports.set("on", on);
        // Switching on restores the stored brightness, or 100 when it is unbound or unreadable;
        // switching off reports level 0.
        reports.set("level", on ? number(currentOf("brightness"), 100) : 0.0);
    } else if (commandId == QLatin1String("hue-light-brightness")) {
        reports.set("brightness", level);
        reports.set("level", level);
        // Brightness 0 therefore also reports the light as off.
        reports.set("on", level > 0);
    } else if (commandId == QLatin1String("hue-light-color-temp")) {
        reports.set("colorTemp", level);
        reports.set("on", true);
    } else if (commandId == QLatin1String("hue-light-color")) {
        reports.set("color", value);
        reports.set("on", true);
    } else if (object.type() == QLatin1String("roller-shutter")) {
        // A shade shows how far it is closed; the command says how far open.
        if (commandId == QLatin1String("lutron-set-level"))
            reports.set("level", 100 - level);
        else if (commandId == QLatin1String("lutron-raise"))
            reports.set("level", 0);
        else if (commandId == QLatin1String("lutron-lower"))
            reports.set("level", 100);
    } else if (commandId == QLatin1String("lutron-set-level")) {
        // Objects that are not shades take the level as sent.
        reports.set("level", level);
    }
    // An unknown command, or a Lutron raise or lower on an object that is not a shade, gives an
    // empty list.
    return reports.result();
}

QList<QPair<QString, QJsonValue>> zigbeeLightFeedback(const SmartObject &object,
                                                      const GatewayClient::ZigbeeLightState &state)
{
    Reports reports(object);
    // Each field is optional, and only the fields the gateway state carries are reported.
    if (state.on)
        reports.set("onOff", *state.on);
    if (state.brightness)
        reports.set("brightness", std::round(*state.brightness / 254.0 * 100));
    // The colour object is built only when red is known.
    if (state.red)
        reports.set("color", QJsonObject{{QStringLiteral("r"), *state.red},
                                         {QStringLiteral("g"), state.green},
                                         {QStringLiteral("b"), state.blue}});
    return reports.result();
}

} // namespace tamsorel::demo
