/*
 * Tests for IntercomObjectWidget, the call bar of an intercom object, driven by
 * ScriptedCallManager, a CallManager whose call and answer outcome the test controls. The widget
 * reads the manager's state on each changed() signal. It enables the answer and close buttons and
 * colours its border according to the frame state. Failures from answer or hangup reach the
 * message callback that Bar records. The tests also cover button scaling with bar height and text
 * factor, lookup as the "intercom" object part, and the CallBarGlow placed beneath the bar on a
 * DashboardCanvas while a call rings.
 */
#include "render_helpers.h"
#include "test_objects.h"

#include "models/navigation_page.h"
#include "rendering/canvas_services.h"
#include "rendering/dashboard_canvas.h"
#include "rendering/intercom/call_bar_glow.h"
#include "rendering/intercom/circle_button.h"
#include "rendering/intercom/intercom_object_widget.h"
#include "rendering/object_parts.h"
#include "services/gateway/gateway_errors.h"
#include "services/intercom/call_manager.h"

#include <QtTest>

#include <QCoro/QCoroSignal>

#include <memory>

using namespace tamsorel;

namespace {

// A call manager driven by the test: it has the call the test sets, and an
// answer stays in progress until the test lets it finish (or fail).
class ScriptedCallManager final : public CallManager {
    Q_OBJECT
public:
    std::optional<IntercomCall> call() const override { return m_call; }
    bool answering() const override { return m_answering; }
    // Every override that is not under test returns a fixed, ready state or ignores its arguments,
    // so only the call and the answering flag vary.
    std::optional<bool> ringServiceOnline() const override { return true; }
    bool availableInThisMode() const override { return true; }
    QString localSipStatusMessage() const override { return QStringLiteral("Registered"); }
    bool ringMuted() const override { return false; }
    void setRingMuted(bool) override { }
    void setIntercomDevices(const QList<IntercomDeviceConfig> &) override { }
    void setDefaultRingtone(bool, const QString &) override { }
    void setOnRingNavigate(RingNavigateCallback) override { }
    void startRingPolling() override { }
    void dispose() override { }

    // Counts the request, marks answering and signals it, then suspends until the test emits
    // answerSettled. answering is cleared before either outcome, so after a failure the widget
    // sees answering off. On failure it throws GatewayException with answerFailure; otherwise the
    // call becomes Answered. The copyWith calls assume ring has set a call.
    QCoro::Task<> answer() override
    {
        ++answers;
        m_answering = true;
        Q_EMIT changed();
        co_await qCoro(this, &ScriptedCallManager::answerSettled);
        m_answering = false;
        if (!answerFailure.isEmpty()) {
            Q_EMIT changed();
            throw GatewayException(answerFailure);
        }
        m_call = m_call->copyWith(IntercomCallStatus::Answered);
        Q_EMIT changed();
    }

    // co_return makes this a coroutine, so the throw ends the task rather than the call that
    // started it. On failure the call is left in place and changed() is not emitted.
    QCoro::Task<> hangup() override
    {
        ++hangups;
        if (!hangupFailure.isEmpty())
            throw GatewayException(hangupFailure);
        m_call.reset();
        Q_EMIT changed();
        co_return;
    }

    // Sets a call with a fixed id, the given label and a default status, which the tests show the
    // widget treating as ringing.
    void ring(const QString &label)
    {
        IntercomCall call;
        call.callId = QStringLiteral("call-1");
        call.label = label;
        m_call = call;
        Q_EMIT changed();
    }

    // nullopt ends the call. Any other status is copied onto the existing call, so ring must come
    // first.
    void setStatus(std::optional<IntercomCallStatus> status)
    {
        if (status)
            m_call = m_call->copyWith(*status);
        else
            m_call.reset();
        Q_EMIT changed();
    }

    // Counters of answer and hangup requests. An empty failure text means the matching call
    // succeeds.
    int answers = 0;
    int hangups = 0;
    QString answerFailure;
    QString hangupFailure;

Q_SIGNALS:
    void answerSettled();

private:
    std::optional<IntercomCall> m_call;
    bool m_answering = false;
};

const char *kIntercom = R"({"id":"door","type":"intercom","label":"Front door","objectWidth":600,"objectHeight":72})";

// The widget is a child of a window of the same size, and each message the widget reports is
// appended to messages.
struct Bar {
    ScriptedCallManager calls;
    QStringList messages;
    QWidget window;
    IntercomObjectWidget *widget;

    explicit Bar(QSize size = QSize(600, 72), double textFactor = 1)
    {
        widget = new IntercomObjectWidget(objectFromJson(kIntercom), &calls, textFactor,
            [this](const QString &text) { messages.append(text); }, &window);
        widget->resize(size);
        window.resize(size);
        window.show();
    }

    // Samples the middle pixel of the rendered widget's top row, where the border is drawn.
    QColor borderColor() const
    {
        const QImage image = renderWidget(*widget);
        return image.pixelColor(image.width() / 2, 0);
    }
};

} // namespace

class TestIntercomObjectWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followsTheCallFromRingingToNone();
    void answerWaitsWhileCloseStaysEnabled();
    void tellsWhyAnAnswerOrHangupFailed();
    void scalesItsButtonsToTheBar();
    void isTheIntercomObjectsPart();
    void glowsAroundItsBoxOnTheCanvasWhileRinging();
};

// With no call the label is the object's own "Front door", and both buttons are disabled. A ring
// shows the call's label and enables both buttons. Answered keeps only close enabled. Clearing the
// call brings the object label back.
void TestIntercomObjectWidget::followsTheCallFromRingingToNone()
{
    Bar bar;
    QCOMPARE(bar.widget->state().label, QStringLiteral("Front door"));
    QVERIFY(!bar.widget->closeButton()->isEnabled());
    QVERIFY(!bar.widget->answerButton()->isEnabled());
    // A faint white line: grey, far from the call colours.
    const QColor idle = bar.borderColor();
    QVERIFY2(idle.red() == idle.green() && idle.green() == idle.blue() && idle.red() > 0x40 && idle.red() < 0x70,
        qPrintable(idle.name()));

    bar.calls.ring(QStringLiteral("Gate intercom"));
    QCOMPARE(bar.widget->state().frame, CallBarState::Frame::Ringing);
    QCOMPARE(bar.widget->state().label, QStringLiteral("Gate intercom"));
    QVERIFY(bar.widget->closeButton()->isEnabled());
    QVERIFY(bar.widget->answerButton()->isEnabled());
    QVERIFY(colorsClose(bar.borderColor(), QColor(0x36, 0xD8, 0xE8)));

    bar.calls.setStatus(IntercomCallStatus::Answered);
    QCOMPARE(bar.widget->state().frame, CallBarState::Frame::Answered);
    QVERIFY(bar.widget->closeButton()->isEnabled());
    QVERIFY(!bar.widget->answerButton()->isEnabled());
    QVERIFY(colorsClose(bar.borderColor(), QColor(0x2F, 0xB2, 0x6C)));

    bar.calls.setStatus(std::nullopt);
    QCOMPARE(bar.widget->state().frame, CallBarState::Frame::Idle);
    QCOMPARE(bar.widget->state().label, QStringLiteral("Front door"));
    QVERIFY(!bar.widget->closeButton()->isEnabled());
}

// While answering, the answer button is disabled, so the second tap does not reach answer() and
// the count stays 1. A successful hangup reports no message.
void TestIntercomObjectWidget::answerWaitsWhileCloseStaysEnabled()
{
    Bar bar;
    bar.calls.ring(QStringLiteral("Front door"));
    QTest::mouseClick(bar.widget->answerButton(), Qt::LeftButton);
    QCOMPARE(bar.calls.answers, 1);
    QVERIFY(bar.calls.answering());
    QVERIFY(!bar.widget->answerButton()->isEnabled());
    QVERIFY(bar.widget->closeButton()->isEnabled());
    // A second tap while answering asks nothing more.
    QTest::mouseClick(bar.widget->answerButton(), Qt::LeftButton);
    QCOMPARE(bar.calls.answers, 1);

    Q_EMIT bar.calls.answerSettled();
    QTRY_COMPARE(bar.widget->state().frame, CallBarState::Frame::Answered);
    QTest::mouseClick(bar.widget->closeButton(), Qt::LeftButton);
    QCOMPARE(bar.calls.hangups, 1);
    QCOMPARE(bar.widget->state().frame, CallBarState::Frame::Idle);
    QVERIFY(bar.messages.isEmpty());
}

// The failure text is passed on word for word, and the answer button is enabled again. The hangup
// failure is already in messages right after the click, with no waiting. When the widget is
// deleted during an answer, a later failure adds no message.
void TestIntercomObjectWidget::tellsWhyAnAnswerOrHangupFailed()
{
    auto bar = std::make_unique<Bar>();
    bar->calls.ring(QStringLiteral("Front door"));
    bar->calls.answerFailure = QStringLiteral("Cloud media is not available in this build.");
    QTest::mouseClick(bar->widget->answerButton(), Qt::LeftButton);
    Q_EMIT bar->calls.answerSettled();
    QTRY_COMPARE(bar->messages, QStringList{QStringLiteral("Cloud media is not available in this build.")});
    QVERIFY(bar->widget->answerButton()->isEnabled());

    bar->calls.hangupFailure = QStringLiteral("The call could not be ended.");
    QTest::mouseClick(bar->widget->closeButton(), Qt::LeftButton);
    QCOMPARE(bar->messages.size(), 2);
    QCOMPARE(bar->messages.last(), QStringLiteral("The call could not be ended."));

    // The bar going away while an answer is under way is no fault.
    bar->calls.answerFailure = QStringLiteral("late");
    QTest::mouseClick(bar->widget->answerButton(), Qt::LeftButton);
    delete bar->widget;
    Q_EMIT bar->calls.answerSettled();
    QTest::qWait(20);
    QCOMPARE(bar->messages.size(), 2);
}

void TestIntercomObjectWidget::scalesItsButtonsToTheBar()
{
    // 72 high leaves 60 inside the padding: (60 - 4) / 66.
    Bar bar(QSize(900, 72));
    // A 24-high bar would give (12 - 4) / 66 by the same rule, but the scale comes out as 0.6
    // instead.
    QVERIFY(qAbs(bar.widget->buttonScale() - 56.0 / 66) < 1e-9);
    QCOMPARE(bar.widget->answerButton()->scale(), bar.widget->buttonScale());
    QVERIFY(bar.widget->answerButton()->geometry().right() <= 900 - 12);
    QVERIFY(bar.widget->closeButton()->geometry().left() >= 12);

    Bar low(QSize(900, 24));
    QCOMPARE(low.widget->buttonScale(), 0.6);

    // At a smaller text factor the buttons shrink with the canvas.
    Bar small(QSize(300, 36), 0.5);
    QVERIFY(qAbs(small.widget->buttonScale() - 28.0 / 33) < 1e-9);
    QVERIFY(qAbs(small.widget->answerButton()->scale() - 0.5 * 28.0 / 33) < 1e-9);
}

// The factory registered for "intercom" takes the call manager from the services, and the part it
// builds handles its own input and follows the manager's calls.
void TestIntercomObjectWidget::isTheIntercomObjectsPart()
{
    ScriptedCallManager calls;
    CanvasServices services = CanvasServices::completed({});
    services.callManager = &calls;
    const ObjectPartFactory factory = objectPartFor(QStringLiteral("intercom"));
    QVERIFY(factory);
    std::unique_ptr<ObjectWidget> part(factory(objectFromJson(kIntercom), ObjectPartContext{services, 1}));
    auto *bar = qobject_cast<IntercomObjectWidget *>(part.get());
    QVERIFY(bar);
    QVERIFY(bar->takesOwnInput());
    calls.ring(QStringLiteral("Side gate"));
    QCOMPARE(bar->state().label, QStringLiteral("Side gate"));
}

// The call rings before the page exists, so the glow must be made when the bar is built. The glow
// is the bar's area grown by kReach on every side. In the canvas's child list it comes directly
// before the bar, so it is painted beneath it. A pixel 3 above the bar is bluish, while the bar's
// centre stays within 6 of 0x303030.
void TestIntercomObjectWidget::glowsAroundItsBoxOnTheCanvasWhileRinging()
{
    ScriptedCallManager calls;
    // A page built while a call already rings glows from the start.
    calls.ring(QStringLiteral("Front door"));
    CanvasServices services;
    services.callManager = &calls;
    DashboardCanvas canvas(services, CanvasCallbacks{});
    canvas.resize(1920, 1080);
    QJsonObject intercom = objectFromJson(R"({"id":"door","pageId":"p1","type":"intercom","x":100,"y":600,
        "objectWidth":800,"objectHeight":100})").rawJson();
    canvas.setPage(NavigationPage::fromJson(QJsonObject{{"id", "p1"}}, {SmartObject::fromJson(intercom)}));
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));

    auto *glow = canvas.findChild<CallBarGlow *>();
    QVERIFY(glow);
    QVERIFY(glow->isVisible());
    QWidget *area = canvas.objectArea(QStringLiteral("door"));
    const int reach = CallBarGlow::kReach;
    QCOMPARE(glow->geometry(), area->geometry().adjusted(-reach, -reach, reach, reach));
    // Beneath the bar, not over it.
    const QObjectList &children = canvas.children();
    QCOMPARE(children.indexOf(glow) + 1, children.indexOf(area));
    // Outside the bar the glow is cyan, inside the bar is its own dark grey.
    const QImage shot = canvas.grab().toImage();
    const QColor beside = shot.pixelColor(area->geometry().center().x(), area->geometry().top() - 3);
    QVERIFY2(beside.blue() > beside.red() + 40, qPrintable(beside.name()));
    QVERIFY(colorsClose(shot.pixelColor(area->geometry().center()), QColor(0x30, 0x30, 0x30), 6));

    // The glow follows the bar when the layout changes, and goes when the call is answered.
    canvas.resize(960, 540);
    QTRY_COMPARE(glow->geometry(), area->geometry().adjusted(-reach, -reach, reach, reach));
    // Answering removes the glow entirely, so findChild no longer finds it, rather than only
    // hiding it.
    calls.setStatus(IntercomCallStatus::Answered);
    QVERIFY(!canvas.findChild<CallBarGlow *>());
}

QTEST_MAIN(TestIntercomObjectWidget)
#include "tst_intercom_object_widget.moc"
