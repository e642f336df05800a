#include "services/actions/confirmed_value.h"

#include <QTest>

using namespace tamsorel;

class TestConfirmedValue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failureGoesBackToTheLastAcceptedValue();
    void olderCommandsNeitherRollBackNorOverrideNewerOnes();
};

void TestConfirmedValue::failureGoesBackToTheLastAcceptedValue()
{
    ConfirmedValue<double> level(40);
    const quint64 first = level.begin();
    level.confirm(first, 70);
    const quint64 second = level.begin();
    QCOMPARE(level.rollBackTo(second), std::optional<double>(70));
    // Before any command, a value read from the gateway is what stands.
    ConfirmedValue<double> fresh(0);
    fresh.reset(55);
    QCOMPARE(fresh.rollBackTo(fresh.begin()), std::optional<double>(55));
}

void TestConfirmedValue::olderCommandsNeitherRollBackNorOverrideNewerOnes()
{
    ConfirmedValue<double> level(10);
    const quint64 older = level.begin();
    const quint64 newer = level.begin();
    // The older one fails while the newer is in flight: the newer decides.
    QCOMPARE(level.rollBackTo(older), std::nullopt);
    level.confirm(newer, 90);
    // An older success arriving late does not undo the newer level.
    level.confirm(older, 30);
    QCOMPARE(level.confirmed(), 90.0);
    const quint64 latest = level.begin();
    QCOMPARE(level.rollBackTo(latest), std::optional<double>(90));
}

QTEST_GUILESS_MAIN(TestConfirmedValue)
#include "tst_confirmed_value.moc"
