/*
 * Connects the host's platform channels to a LuxDimmer. Method calls on kChannel ask whether the
 * light is available and set the brightness, while a listen on kLuxChannel delivers the lux
 * readings. The subscription is held while automatic dimming is on or the retain count is above 0.
 * Each reading updates the last lux and emits lux; while dimming is on, the dimmer sends
 * brightness only when it has moved far enough. The dimming choice is persisted under kAutoDimKey.
 */
#include "display_light.h"

#include "services/platform/platform_channels.h"
#include "services/platform/preference_store.h"

#include <QDebug>

#include <cmath>
#include <variant>

namespace tamsorel {

// Held through a QPointer, so once the registry is destroyed the calls below find null and do
// nothing.
DisplayLight::DisplayLight(ChannelRegistry &channels, std::shared_ptr<PreferenceStore> preferences, QObject *parent)
    : QObject(parent), m_channels(&channels), m_preferences(std::move(preferences))
{
}

DisplayLight::~DisplayLight() = default;

DisplayLight &DisplayLight::instance()
{
    // The host installs its channels before anything asks for the light.
    static DisplayLight light(hostChannels(), std::make_shared<SettingsPreferenceStore>());
    return light;
}

bool DisplayLight::isAvailable()
{
    // An error or a missing registry is cached as false for the object's lifetime.
    if (!m_available) {
        const ChannelResult answer =
            m_channels ? m_channels->invokeMethod(kChannel, QStringLiteral("isAvailable")) : ChannelResult(PlatformError{});
        m_available = !isError(answer) && std::get<QVariant>(answer).toBool();
    }
    return *m_available;
}

bool DisplayLight::loadEnabled() const
{
    // A choice that was never saved means off.
    return m_preferences->boolean(kAutoDimKey).value_or(false);
}

void DisplayLight::setAutoDim(bool enabled)
{
    m_preferences->setValue(kAutoDimKey, enabled);
    applyAutoDim(enabled);
}

void DisplayLight::applyAutoDim(bool enabled)
{
    m_autoDim = enabled;
    // Resetting drops the old smoothing history and last sent brightness, so the next reading's
    // brightness is always sent.
    m_dimmer.reset();
    updateSensor();
    if (enabled) {
        // With an earlier reading, the brightness is applied at once instead of waiting for the
        // sensor. For example, a last lux of 5 gives 0.1 and one of 300 or more gives 1.
        if (m_lastLux) {
            if (const std::optional<double> brightness = m_dimmer.next(*m_lastLux))
                sendBrightness(*brightness);
        }
    } else {
        // -1 asks the host to restore the brightness the panel had.
        sendBrightness(-1);
    }
}

void DisplayLight::retain()
{
    ++m_retained;
    updateSensor();
}

void DisplayLight::release()
{
    // An unmatched release leaves the count at 0 instead of going negative.
    if (m_retained > 0)
        --m_retained;
    updateSensor();
}

void DisplayLight::updateSensor()
{
    const bool needed = m_autoDim || m_retained > 0;
    if (!needed) {
        m_subscription.reset();
        return;
    }
    // Already subscribed means nothing to do, so a subscription is never made twice.
    if (m_subscription || !m_channels)
        return;
    auto listening = m_channels->listen(kLuxChannel, [this](const QVariant &reading) { onReading(reading); });
    // A failed listen leaves no subscription, so the next updateSensor call tries again.
    if (auto *subscription = std::get_if<std::unique_ptr<EventSubscription>>(&listening))
        m_subscription = std::move(*subscription);
}

void DisplayLight::onReading(const QVariant &reading)
{
    bool ok = false;
    const double value = reading.toDouble(&ok);
    // A sensor that reports something other than a level is ignored.
    if (!ok || !std::isfinite(value))
        return;
    // Kept even while dimming is off, so switching it on can act at once.
    m_lastLux = value;
    Q_EMIT lux(value);
    if (m_autoDim) {
        // None when the smoothed brightness moved less than the dimmer's minimum step.
        if (const std::optional<double> brightness = m_dimmer.next(value))
            sendBrightness(*brightness);
    }
}

void DisplayLight::sendBrightness(double brightness)
{
    if (!m_channels)
        return;
    const ChannelResult answer = m_channels->invokeMethod(kChannel, QStringLiteral("setBrightness"), brightness);
    // A failure is only logged; the brightness is not sent again.
    if (isError(answer))
        qDebug().noquote() << "[display light] setBrightness failed:" << std::get<PlatformError>(answer).message;
}

QCoro::Task<> DisplayLight::applySaved()
{
    // Availability is checked first, so a host without the light never gets a sensor subscription.
    if (isAvailable() && loadEnabled())
        applyAutoDim(true);
    co_return;
}

} // namespace tamsorel
