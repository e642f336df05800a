#pragma once

#include "services/device/lux_dimmer.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace tamsorel {

class ChannelRegistry;
class EventSubscription;
class PreferenceStore;

// Ambient-light dimming of a wall panel's display, on the host's display
// light channels: lux readings come in as events, brightness goes out as
// "setBrightness" (0.1 ... 1, or -1 for the brightness the panel had).
// The sensor runs only while dimming is on or a control retains it.
class DisplayLight final : public QObject {
    Q_OBJECT
public:
    static inline const QString kChannel = QStringLiteral("tamsorel/display_light");
    static inline const QString kLuxChannel = QStringLiteral("tamsorel/display_light/lux");
    static inline const QString kAutoDimKey = QStringLiteral("autoDim.enabled");

    // The panel's display light, on the host's channels.
    static DisplayLight &instance();

    DisplayLight(ChannelRegistry &channels, std::shared_ptr<PreferenceStore> preferences, QObject *parent = nullptr);
    ~DisplayLight() override;

    // Asked of the host once and remembered.
    bool isAvailable();

    bool loadEnabled() const;
    void setAutoDim(bool enabled);
    bool autoDim() const { return m_autoDim; }
    std::optional<double> lastLux() const { return m_lastLux; }

    // A shown control keeps the sensor running with these.
    void retain();
    void release();
    bool isSensing() const { return m_subscription != nullptr; }

    // Re-applies the saved automatic-dimming choice; never raises.
    QCoro::Task<> applySaved();

Q_SIGNALS:
    void lux(double lux);

private:
    void applyAutoDim(bool enabled);
    void onReading(const QVariant &reading);
    void sendBrightness(double brightness);
    void updateSensor();

    QPointer<ChannelRegistry> m_channels;
    std::shared_ptr<PreferenceStore> m_preferences;
    std::optional<bool> m_available;
    std::unique_ptr<EventSubscription> m_subscription;
    std::optional<double> m_lastLux;
    LuxDimmer m_dimmer;
    bool m_autoDim = false;
    int m_retained = 0;
};

} // namespace tamsorel
