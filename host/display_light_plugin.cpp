/*
 * Exposes a display light on two channels: a method handler for availability and brightness, and
 * an event source that polls the light sensor once a second. The listen and cancel callbacks share
 * one guarded timer pointer, so a timer exists only between a listen and its cancel.
 */
#include "display_light_plugin.h"

#include "sysfs_display_light.h"

#include "services/platform/platform_channels.h"

#include <QPointer>
#include <QTimer>

namespace tamsorel {

void registerDisplayLightPlugin(ChannelRegistry &registry, std::shared_ptr<SysfsDisplayLight> light)
{
    registry.registerMethodHandler(
        QStringLiteral("tamsorel/display_light"), [light](const QString &method, const QVariant &argument) -> ChannelResult {
            if (method == QLatin1StringView("isAvailable"))
                return QVariant(light->hasSensor() && light->hasBacklight());
            if (method == QLatin1StringView("setBrightness")) {
                bool ok = false;
                const double value = argument.toDouble(&ok);
                if (!ok)
                    return PlatformError{QStringLiteral("bad-argument"), QStringLiteral("brightness must be a number")};
                return QVariant(light->setBrightness(value));
            }
            return PlatformError{QStringLiteral("not-implemented"), method};
        });

    // One timer for the channel; it runs only while someone listens.
    auto timer = std::make_shared<QPointer<QTimer>>();
    ChannelRegistry::EventSource source;
    source.onListen = [light, timer, &registry](EventSink *sink) {
        // A listen while a timer runs keeps the first sink, and the new sink gets no readings.
        if (*timer)
            return;
        auto *poll = new QTimer(&registry);
        poll->setInterval(1000);
        QPointer<EventSink> target(sink);
        const auto read = [light, target] {
            if (!target)
                return;
            if (const std::optional<double> lux = light->readLux())
                target->send(*lux);
        };
        QObject::connect(poll, &QTimer::timeout, poll, read);
        poll->start();
        *timer = poll;
        // Sends a first reading at once instead of a second later.
        QTimer::singleShot(0, poll, read);
    };
    // The pointer is cleared at once, so a listen right after a cancel starts a fresh timer while
    // the old one is deleted later.
    source.onCancel = [timer] {
        if (*timer)
            (*timer)->deleteLater();
        *timer = nullptr;
    };
    registry.registerEventSource(QStringLiteral("tamsorel/display_light/lux"), std::move(source));
}

} // namespace tamsorel
