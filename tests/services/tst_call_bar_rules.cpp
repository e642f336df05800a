/*
 * Checks the pure rules behind the intercom call bar. callBarButtonScale turns an optional height,
 * an optional width and a text factor into a button scale. CallBarState::of maps an optional call,
 * its status and the answering flag to a frame, a label and the two buttons' enabled states.
 * Neither needs widgets, so each row gives only inputs and the expected output.
 */
#include "services/intercom/call_bar_rules.h"

#include <QtTest>

using namespace tamsorel;

// Declared so that std::optional values and the frame enum can serve as QTest data columns.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<IntercomCallStatus>)
Q_DECLARE_METATYPE(CallBarState::Frame)

class TestCallBarRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scalesTheButtonsToTheRoom_data();
    void scalesTheButtonsToTheRoom();
    void followsTheCall_data();
    void followsTheCall();
};

void TestCallBarRules::scalesTheButtonsToTheRoom_data()
{
    QTest::addColumn<std::optional<double>>("height");
    QTest::addColumn<std::optional<double>>("width");
    QTest::addColumn<double>("textFactor");
    QTest::addColumn<double>("scale");
    // An empty optional stands for a dimension with no bound.
    const std::optional<double> unbounded;
    // QCOMPARE compares doubles fuzzily, so 56.0 / 66, about 0.848, matches the computed ratio.
    QTest::newRow("60 high, ample width") << std::optional(60.0) << std::optional(2000.0) << 1.0 << 56.0 / 66;
    // Half the height with half the text factor gives 28 / 33, the same 0.848 as the row above.
    QTest::newRow("the text factor cancels out") << std::optional(30.0) << std::optional(1000.0) << 0.5 << 28.0 / 33;
    // 0.6 is the floor: a 20-high bar, no room at all, and a canvas not laid out all reach it.
    QTest::newRow("a very low bar") << std::optional(20.0) << std::optional(2000.0) << 1.0 << 0.6;
    QTest::newRow("no room at all") << std::optional(0.0) << std::optional(0.0) << 1.0 << 0.6;
    // Width can be the limit: 174 wide holds the scale at 1.0 even with 200 of height.
    QTest::newRow("narrow") << std::optional(200.0) << std::optional(174.0) << 1.0 << 1.0;
    // Without a height bound the scale is 1.35; 2.4 is the largest value reached in these rows.
    QTest::newRow("unbounded height") << unbounded << std::optional(2000.0) << 1.0 << 1.35;
    QTest::newRow("unbounded both") << unbounded << unbounded << 1.0 << 1.35;
    QTest::newRow("very tall and wide") << std::optional(1000.0) << std::optional(3000.0) << 1.0 << 2.4;
    QTest::newRow("a canvas not laid out") << std::optional(0.0) << std::optional(0.0) << 0.0 << 0.6;
}

void TestCallBarRules::scalesTheButtonsToTheRoom()
{
    QFETCH(std::optional<double>, height);
    QFETCH(std::optional<double>, width);
    QFETCH(double, textFactor);
    QFETCH(double, scale);
    QCOMPARE(callBarButtonScale(height, width, textFactor), scale);
}

void TestCallBarRules::followsTheCall_data()
{
    QTest::addColumn<std::optional<IntercomCallStatus>>("status");
    QTest::addColumn<bool>("answering");
    QTest::addColumn<CallBarState::Frame>("frame");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("closeEnabled");
    QTest::addColumn<bool>("answerEnabled");
    using F = CallBarState::Frame;
    using S = IntercomCallStatus;
    // With no call the frame is idle, neither button works, and the label is the fallback passed
    // to of.
    QTest::newRow("no call") << std::optional<S>() << false << F::Idle << "Front door" << false << false;
    QTest::newRow("ringing") << std::optional(S::Ringing) << false << F::Ringing << "Gate 2" << true << true;
    // While answering, the answer button is off but the call can still be closed.
    QTest::newRow("answering") << std::optional(S::Ringing) << true << F::Ringing << "Gate 2" << true << false;
    QTest::newRow("answered") << std::optional(S::Answered) << false << F::Answered << "Gate 2" << true << false;
    // Ended and missed calls fall back to the idle frame but keep the call's own label.
    QTest::newRow("ended") << std::optional(S::Ended) << false << F::Idle << "Gate 2" << false << false;
    QTest::newRow("missed") << std::optional(S::Missed) << false << F::Idle << "Gate 2" << false << false;
}

void TestCallBarRules::followsTheCall()
{
    QFETCH(std::optional<IntercomCallStatus>, status);
    QFETCH(bool, answering);
    std::optional<IntercomCall> call;
    if (status) {
        IntercomCall ringing;
        ringing.callId = QStringLiteral("c1");
        ringing.label = QStringLiteral("Gate 2");
        // copyWith gives a call with the same id and label in the row's status.
        call = ringing.copyWith(*status);
    }
    const CallBarState state = CallBarState::of(call, answering, QStringLiteral("Front door"));
    QTEST(state.frame, "frame");
    QTEST(state.label, "label");
    QTEST(state.closeEnabled, "closeEnabled");
    QTEST(state.answerEnabled, "answerEnabled");
}

QTEST_GUILESS_MAIN(TestCallBarRules)
#include "tst_call_bar_rules.moc"
