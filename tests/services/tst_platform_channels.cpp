/*
 * Tests for ChannelRegistry and its channels. Method calls are routed by channel name to a
 * registered handler, which answers with either a value or a PlatformError; a name with no handler
 * yields a MissingPluginException error. Byte arrays are copied on the way in and on the way out.
 * Event sources hand an EventSink to each listener, and the listener receives what the sink sends
 * through the listening thread's event loop. Destroying the returned EventSubscription runs the
 * source's cancel callback.
 */
#include "services/platform/platform_channels.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace tamsorel;

class TestPlatformChannels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unregisteredChannelIsAMissingPlugin();
    void handlerAnswersValueOrError();
    void byteArraysAreCopiedBothWays();
    void eventsArriveOnTheUiThreadUntilCancelled();
    void listeningToAnUnregisteredEventChannelFails();
};

void TestPlatformChannels::unregisteredChannelIsAMissingPlugin()
{
    ChannelRegistry registry;
    // The channel holds only the registry and a name, so the handler is looked up on each invoke.
    MethodChannel channel(registry, QStringLiteral("tamsorel/local_call_audio"));
    const auto result = channel.invoke(QStringLiteral("startCapture"));
    QVERIFY(isError(result));
    // The error code, not just the error alternative, shows that no handler was found.
    QCOMPARE(std::get<PlatformError>(result).code, QStringLiteral("MissingPluginException"));

    // Registering after the channel already exists takes effect on the next invoke, because lookup
    // happens per call.
    registry.registerMethodHandler(channel.name(), [](const QString &, const QVariant &) { return QVariant(true); });
    QVERIFY(!isError(channel.invoke(QStringLiteral("startCapture"))));
    // Unregistering brings back the missing-plugin error for the same channel.
    registry.unregisterMethodHandler(channel.name());
    QVERIFY(isError(channel.invoke(QStringLiteral("startCapture"))));
}

void TestPlatformChannels::handlerAnswersValueOrError()
{
    ChannelRegistry registry;
    // A handler returns a ChannelResult, which is either a QVariant or a PlatformError, so it can
    // fail per method.
    registry.registerMethodHandler(QStringLiteral("demo"), [](const QString &method, const QVariant &argument) -> ChannelResult {
        if (method == QLatin1String("double"))
            return QVariant(argument.toInt() * 2);
        return PlatformError{QStringLiteral("UNSUPPORTED"), QStringLiteral("no such method")};
    });
    // 21 is doubled to 42 and comes back in the QVariant alternative.
    const auto doubled = registry.invokeMethod(QStringLiteral("demo"), QStringLiteral("double"), 21);
    QCOMPARE(std::get<QVariant>(doubled).toInt(), 42);
    const auto failed = registry.invokeMethod(QStringLiteral("demo"), QStringLiteral("triple"), 1);
    // The handler's error reaches the caller whole, with both code and message, and is compared
    // with ==.
    QCOMPARE(std::get<PlatformError>(failed), (PlatformError{QStringLiteral("UNSUPPORTED"), QStringLiteral("no such method")}));
}

void TestPlatformChannels::byteArraysAreCopiedBothWays()
{
    ChannelRegistry registry;
    QByteArray received;
    QByteArray answer("\x01\x02\x03\x04", 4);
    // The handler captures by reference, so received is filled during invokeMethod.
    registry.registerMethodHandler(QStringLiteral("pcm"), [&](const QString &, const QVariant &argument) {
        received = argument.toByteArray();
        return QVariant(answer);
    });

    QByteArray sent(320, '\x10');
    // The argument goes through a QVariantMap first, so it arrives as a QVariant that would
    // normally share the QByteArray's storage.
    const auto result = registry.invokeMethod(QStringLiteral("pcm"), QStringLiteral("playPcm"), QVariantMap{{QStringLiteral("pcm"), sent}}.value(QStringLiteral("pcm")));
    // Neither side shares storage with the other: changing one buffer after
    // the call leaves the other unchanged.
    QVERIFY(received.constData() != sent.constData());
    sent[0] = '\x7f';
    QCOMPARE(received.at(0), '\x10');
    QByteArray returned = std::get<QVariant>(result).toByteArray();
    QVERIFY(returned.constData() != answer.constData());
    answer[0] = '\x7f';
    QCOMPARE(returned.at(0), '\x01');

    // Nested inside maps and lists too.
    const QVariant nested = detachedCopy(QVariantMap{{QStringLiteral("frames"), QVariantList{sent}}});
    // detachedCopy also walks into maps and lists, giving nested byte arrays their own storage.
    QVERIFY(nested.toMap().value(QStringLiteral("frames")).toList().at(0).toByteArray().constData() != sent.constData());
}

void TestPlatformChannels::eventsArriveOnTheUiThreadUntilCancelled()
{
    ChannelRegistry registry;
    EventSink *sink = nullptr;
    int cancels = 0;
    // An event source is a pair of callbacks: the first gets the sink when someone listens, the
    // second runs on cancel.
    registry.registerEventSource(QStringLiteral("audio-frames"),
                                 {[&](EventSink *s) { sink = s; }, [&] { sink = nullptr; ++cancels; }});

    QList<QByteArray> frames;
    QList<QThread *> threads;
    // listen returns either an owning subscription or a PlatformError.
    auto listened = registry.listen(QStringLiteral("audio-frames"), [&](const QVariant &event) {
        frames.append(event.toByteArray());
        threads.append(QThread::currentThread());
    });
    QVERIFY(std::holds_alternative<std::unique_ptr<EventSubscription>>(listened));
    // The source's listen callback has already run by the time listen returns.
    QVERIFY(sink);

    QByteArray frame(320, '\x05');
    // The send comes from a separate thread, so the event has to cross threads to reach the
    // listener.
    std::unique_ptr<QThread> producer(QThread::create([&] { sink->send(frame); }));
    producer->start();
    QVERIFY(producer->wait(5000));
    // QTRY_COMPARE keeps processing events until the frame is delivered or its timeout expires.
    QTRY_COMPARE(frames.size(), 1);
    QCOMPARE(threads.first(), QThread::currentThread());
    QCOMPARE(frames.first(), frame);

    // Destroying the subscription cancels it: the cancel callback runs once and clears the sink.
    std::get<std::unique_ptr<EventSubscription>>(listened).reset();
    QCOMPARE(cancels, 1);
    QVERIFY(!sink);
}

void TestPlatformChannels::listeningToAnUnregisteredEventChannelFails()
{
    ChannelRegistry registry;
    const auto listened = registry.listen(QStringLiteral("nobody"), [](const QVariant &) {});
    QVERIFY(std::holds_alternative<PlatformError>(listened));
    QCOMPARE(std::get<PlatformError>(listened).code, QStringLiteral("MissingPluginException"));
}

// A QCoreApplication is enough here and supplies the event loop that cross-thread delivery needs.
QTEST_GUILESS_MAIN(TestPlatformChannels)
#include "tst_platform_channels.moc"
