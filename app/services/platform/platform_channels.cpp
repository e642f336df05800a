/*
 * Routes method calls and event streams between the application and host plug-ins by channel name.
 * A ChannelRegistry keeps one handler per method channel and, per event channel, the plug-in's
 * EventSource, one shared EventSink and the listeners' connections. The sink is created on the
 * first listen and released when the last EventSubscription cancels. Values crossing a method
 * channel pass through detachedCopy. hostChannels hands out the installed registry, or a static
 * empty one.
 */
#include "platform_channels.h"

#include <QVariantList>
#include <QVariantMap>

namespace tamsorel {

// Recurses through lists and maps so byte arrays nested at any depth are copied; every other type
// is returned as the variant holds it.
QVariant detachedCopy(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // QByteArray shares its buffer on copy; building a new one from the
        // raw bytes gives the receiver storage of its own.
        return QByteArray(bytes.constData(), bytes.size());
    }
    case QMetaType::QVariantList: {
        QVariantList copy;
        const auto list = value.toList();
        copy.reserve(list.size());
        for (const auto &item : list)
            copy.append(detachedCopy(item));
        return copy;
    }
    case QMetaType::QVariantMap: {
        QVariantMap copy;
        const auto map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            copy.insert(it.key(), detachedCopy(it.value()));
        return copy;
    }
    default:
        return value;
    }
}

MethodChannel::MethodChannel(ChannelRegistry &registry, QString name)
    : m_registry(&registry), m_name(std::move(name))
{
}

ChannelResult MethodChannel::invoke(const QString &method, const QVariant &argument) const
{
    // The registry is held by a QPointer, so a channel that outlives its registry answers like a
    // missing plug-in.
    if (!m_registry)
        return ChannelRegistry::missingPlugin(m_name);
    return m_registry->invokeMethod(m_name, method, argument);
}

// The queued call runs on the thread the sink belongs to, which is the registry's, so delivered is
// emitted there and not on the sender's thread.
void EventSink::send(const QVariant &event)
{
    // Copied here, on the sender's thread, so the sender may reuse its buffer
    // the moment send() returns.
    QMetaObject::invokeMethod(
        this, [this, copy = detachedCopy(event)] { Q_EMIT delivered(copy); }, Qt::QueuedConnection);
}

ChannelRegistry::ChannelRegistry(QObject *parent) : QObject(parent) {}

ChannelRegistry::~ChannelRegistry()
{
    // Each source that still has a sink is told to stop before that sink is freed.
    for (auto &state : m_events) {
        if (state.sink && state.source.onCancel)
            state.source.onCancel();
        delete state.sink;
    }
}

PlatformError ChannelRegistry::missingPlugin(const QString &channel)
{
    return {QStringLiteral("MissingPluginException"),
            QStringLiteral("No implementation found on channel %1").arg(channel)};
}

void ChannelRegistry::registerMethodHandler(const QString &channel, MethodHandler handler)
{
    m_methods.insert(channel, std::move(handler));
}

void ChannelRegistry::unregisterMethodHandler(const QString &channel)
{
    m_methods.remove(channel);
}

bool ChannelRegistry::hasMethodHandler(const QString &channel) const
{
    return m_methods.contains(channel);
}

ChannelResult ChannelRegistry::invokeMethod(const QString &channel, const QString &method,
                                            const QVariant &argument) const
{
    const auto it = m_methods.constFind(channel);
    // A channel registered with an empty handler counts as missing.
    if (it == m_methods.cend() || !*it)
        return missingPlugin(channel);
    // Both the argument going in and a successful answer coming out are copied; an error passes
    // through untouched.
    ChannelResult result = (*it)(method, detachedCopy(argument));
    if (auto *value = std::get_if<QVariant>(&result))
        *value = detachedCopy(*value);
    return result;
}

void ChannelRegistry::registerEventSource(const QString &channel, EventSource source)
{
    // Re-registering a channel first cancels the old source and drops its sink together with its
    // listeners' connections.
    unregisterEventSource(channel);
    m_events.insert(channel, EventChannelState{std::move(source), nullptr, {}});
}

void ChannelRegistry::unregisterEventSource(const QString &channel)
{
    auto it = m_events.find(channel);
    if (it == m_events.end())
        return;
    if (it->sink) {
        if (it->source.onCancel)
            it->source.onCancel();
        it->sink->deleteLater();
    }
    m_events.erase(it);
}

std::variant<std::unique_ptr<EventSubscription>, PlatformError>
ChannelRegistry::listen(const QString &channel, std::function<void(const QVariant &)> listener)
{
    auto it = m_events.find(channel);
    if (it == m_events.end())
        return missingPlugin(channel);

    // The sink exists and the first connection is made before onListen runs, so the source starts
    // with a listener already attached.
    const bool first = it->sink == nullptr;
    if (first)
        it->sink = new EventSink(this);
    // Ids start at 1 and only grow, so an id is not reused by a later subscription on this
    // registry.
    const quint64 id = m_nextListenerId++;
    it->listeners.insert(id, connect(it->sink, &EventSink::delivered, this, std::move(listener)));
    if (first && it->source.onListen)
        it->source.onListen(it->sink);
    return std::unique_ptr<EventSubscription>(new EventSubscription(this, channel, id));
}

void ChannelRegistry::cancel(const QString &channel, quint64 id)
{
    auto it = m_events.find(channel);
    if (it == m_events.end())
        return;
    // take on an unknown id yields a default connection, and disconnecting that does nothing, so a
    // repeated cancel is harmless.
    const auto connection = it->listeners.take(id);
    disconnect(connection);
    // The source is stopped only when the last listener has left and a sink exists.
    if (!it->listeners.isEmpty() || !it->sink)
        return;
    // The plug-in stops using the sink inside onCancel, so it can go after.
    if (it->source.onCancel)
        it->source.onCancel();
    it->sink->deleteLater();
    it->sink = nullptr;
}

EventSubscription::EventSubscription(ChannelRegistry *registry, QString channel, quint64 id)
    : m_registry(registry), m_channel(std::move(channel)), m_id(id)
{
}

EventSubscription::~EventSubscription()
{
    cancel();
}

void EventSubscription::cancel()
{
    // Clearing the pointer makes a second cancel, including the destructor's, do nothing; the
    // QPointer is also null if the registry is already gone.
    if (m_registry)
        m_registry->cancel(m_channel, m_id);
    m_registry = nullptr;
}

namespace {

QPointer<ChannelRegistry> &installedHostChannels()
{
    // The QPointer clears itself when the installed registry is destroyed, which sends
    // hostChannels back to the empty registry.
    static QPointer<ChannelRegistry> installed;
    return installed;
}

} // namespace

ChannelRegistry &hostChannels()
{
    if (ChannelRegistry *installed = installedHostChannels())
        return *installed;
    // The fallback has no handlers or sources, so every call on it answers with missingPlugin.
    static ChannelRegistry empty;
    return empty;
}

void installHostChannels(ChannelRegistry *registry)
{
    installedHostChannels() = registry;
}

} // namespace tamsorel
