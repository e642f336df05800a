#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <variant>

namespace tamsorel {

// What a plug-in answers when a call fails; a missing plug-in answers with the
// code "MissingPluginException" so callers treat both alike.
struct PlatformError {
    QString code;
    QString message;

    bool operator==(const PlatformError &) const = default;
};

using ChannelResult = std::variant<QVariant, PlatformError>;

inline bool isError(const ChannelResult &result)
{
    return std::holds_alternative<PlatformError>(result);
}

class ChannelRegistry;

// The application's handle on one named method channel of a plug-in.
class MethodChannel {
public:
    MethodChannel(ChannelRegistry &registry, QString name);

    QString name() const { return m_name; }
    ChannelResult invoke(const QString &method, const QVariant &argument = {}) const;

private:
    QPointer<ChannelRegistry> m_registry;
    QString m_name;
};

// One named stream of events from a plug-in to the application. A plug-in
// emits from any thread; listeners always hear it on the UI thread.
class EventSink final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Safe from any thread.
    void send(const QVariant &event);

Q_SIGNALS:
    void delivered(const QVariant &event);
};

class EventSubscription;

// Named channels between the application and the host's plug-ins. Method
// handlers run on the UI thread; byte arrays are deep-copied on the way in
// and out so that neither side ever shares a buffer with the other.
class ChannelRegistry final : public QObject {
    Q_OBJECT
public:
    using MethodHandler = std::function<ChannelResult(const QString &method, const QVariant &argument)>;

    // The plug-in side of an event channel: started on the first listener,
    // cancelled when the last one goes.
    struct EventSource {
        std::function<void(EventSink *sink)> onListen;
        std::function<void()> onCancel;
    };

    explicit ChannelRegistry(QObject *parent = nullptr);
    ~ChannelRegistry() override;

    void registerMethodHandler(const QString &channel, MethodHandler handler);
    void unregisterMethodHandler(const QString &channel);
    bool hasMethodHandler(const QString &channel) const;

    ChannelResult invokeMethod(const QString &channel, const QString &method, const QVariant &argument = {}) const;

    void registerEventSource(const QString &channel, EventSource source);
    void unregisterEventSource(const QString &channel);

    // Starts listening; events arrive through `listener` until the returned
    // subscription is destroyed or cancelled. Listening to a channel nobody
    // registered yields an error.
    std::variant<std::unique_ptr<EventSubscription>, PlatformError>
    listen(const QString &channel, std::function<void(const QVariant &)> listener);

    static PlatformError missingPlugin(const QString &channel);

private:
    friend class EventSubscription;
    void cancel(const QString &channel, quint64 id);

    struct EventChannelState {
        EventSource source;
        EventSink *sink = nullptr;
        QHash<quint64, QMetaObject::Connection> listeners;
    };

    QHash<QString, MethodHandler> m_methods;
    QHash<QString, EventChannelState> m_events;
    quint64 m_nextListenerId = 1;
};

class EventSubscription {
public:
    ~EventSubscription();
    void cancel();

private:
    friend class ChannelRegistry;
    EventSubscription(ChannelRegistry *registry, QString channel, quint64 id);

    QPointer<ChannelRegistry> m_registry;
    QString m_channel;
    quint64 m_id;
};

// Copies every byte array inside a value, so a buffer handed across a channel
// cannot be changed behind the other side's back.
QVariant detachedCopy(const QVariant &value);

// The registry the host handed to the app at start, and an empty one (every
// call a missing plug-in) before that or after it is gone. Services take a
// registry through their constructors; this is only where the app's defaults
// find it, and tests install a registry of their own.
ChannelRegistry &hostChannels();
// Null puts the empty registry back.
void installHostChannels(ChannelRegistry *registry);

} // namespace tamsorel
