/*
 * Tests DashboardHeader against a scripted call manager and generated page states: clock text, how
 * the call icon's symbol, colour and shake follow the manager, the settings and tab signals,
 * warning-colour painting, and inset geometry. init builds a fresh 1000 px wide header and manager
 * for every test, attaches the manager, and applies the default state of three sub-pages p0 to p2
 * under "home" with p0 current. Tests that check painting, clicks or layout show the header first
 * and wait until it is exposed. cleanup destroys the header before the manager it was given.
 */
#include "screens/widgets/dashboard_header.h"

#include "screens/widgets/call_status_icon.h"
#include "screens/widgets/header_buttons.h"
#include "screens/widgets/scrolling_tab_strip.h"
#include "services/intercom/call_manager.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include <cmath>
#include <memory>

using namespace tamsorel;

namespace {

// A call manager whose state the test sets; every change notifies, as the
// real ones do.
class ScriptedCallManager final : public CallManager {
public:
    // Everything except the call, the ring service's online flag and availability is answered with
    // a fixed value or ignored.
    std::optional<IntercomCall> call() const override { return m_call; }
    bool answering() const override { return false; }
    std::optional<bool> ringServiceOnline() const override { return m_online; }
    bool availableInThisMode() const override { return m_available; }
    QString localSipStatusMessage() const override { return QStringLiteral("Not started"); }
    bool ringMuted() const override { return false; }
    void setRingMuted(bool) override { }
    void setIntercomDevices(const QList<IntercomDeviceConfig> &) override { }
    void setDefaultRingtone(bool, const QString &) override { }
    void setOnRingNavigate(RingNavigateCallback) override { }
    void startRingPolling() override { }
    QCoro::Task<> answer() override { co_return; }
    QCoro::Task<> hangup() override { co_return; }
    void dispose() override { }

    // Replaces the whole call state at once and emits changed exactly once. An empty status clears
    // the call, and any other status yields a call with id "c1" in that status.
    void set(std::optional<IntercomCallStatus> status, bool available, std::optional<bool> online)
    {
        m_call.reset();
        if (status) {
            IntercomCall call;
            call.callId = QStringLiteral("c1");
            m_call = call.copyWith(*status);
        }
        m_available = available;
        m_online = online;
        Q_EMIT changed();
    }

private:
    std::optional<IntercomCall> m_call;
    bool m_available = false;
    std::optional<bool> m_online;
};

// parentPageId is written only for a non-empty parent, so a call with no parent gives a top-level
// page.
NavigationPage page(const QString &id, const QString &name, const QString &parent = QString())
{
    QJsonObject json{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    if (!parent.isEmpty())
        json.insert(QStringLiteral("parentPageId"), parent);
    return NavigationPage::fromJson(json, {});
}

// The header colour here is what the warning test expects to see painted once the warning colour
// is removed.
const PanelTheme kTheme{QColor(0x30, 0x30, 0x30), QColor(0x20, 0x20, 0x40), QColor(0x24, 0x24, 0x24), Qt::white,
                        std::nullopt};

} // namespace

// These declarations let the optional and Symbol types travel through QTest data columns and
// QFETCH.
Q_DECLARE_METATYPE(std::optional<IntercomCallStatus>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(CallStatusIcon::Symbol)

class TestDashboardHeader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void clockShowsTwelveHourTime_data();
    void clockShowsTwelveHourTime();
    void callIconFollowsTheCallManager_data();
    void callIconFollowsTheCallManager();
    void ringingShakesUntilItStops();
    void settingsButtonAsksForSettings();
    void warningColourReplacesTheHeaderColour();
    void insetsAddToTheHeightAndKeepTheSidesClear();
    void tabsFollowTheCurrentSubPage();

private:
    DashboardHeaderState state(int tabCount = 3) const;
    QColor pixelAt(QWidget *child, QPoint at) const;

    std::unique_ptr<DashboardHeader> m_header;
    // The test owns the manager and the header only receives a raw pointer to it. A test may reset
    // this early to make the manager disappear while the header is still alive.
    std::unique_ptr<ScriptedCallManager> m_calls;
};

void TestDashboardHeader::init()
{
    m_header = std::make_unique<DashboardHeader>();
    m_header->resize(1000, DashboardHeader::kHeight);
    m_calls = std::make_unique<ScriptedCallManager>();
    m_header->setCallManager(m_calls.get());
    m_header->setState(state());
}

void TestDashboardHeader::cleanup()
{
    m_header.reset();
    m_calls.reset();
}

DashboardHeaderState TestDashboardHeader::state(int tabCount) const
{
    DashboardHeaderState state;
    state.topLevelPage = page(QStringLiteral("home"), QStringLiteral("Home"));
    // Only the top-level page is listed as a panel. The tabCount sub-pages all name it as their
    // parent, and p0 is current, so the strip starts on index 0.
    state.panels = {*state.topLevelPage};
    for (int i = 0; i < tabCount; ++i)
        state.subPages.append(page(QStringLiteral("p%1").arg(i), QStringLiteral("Room %1").arg(i), QStringLiteral("home")));
    state.currentPageId = QStringLiteral("p0");
    state.theme = kTheme;
    return state;
}

QColor TestDashboardHeader::pixelAt(QWidget *child, QPoint at) const
{
    // grab renders the whole header, so the child's point is mapped into header coordinates before
    // it is sampled.
    return m_header->grab().toImage().pixelColor(child->mapTo(m_header.get(), at));
}

void TestDashboardHeader::clockShowsTwelveHourTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("expected");
    // Rows cover both 12 o'clock cases, hour 0 as 12 AM and hour 12 as 12 PM, plus an unpadded
    // hour with a padded minute and the last minute of the day.
    QTest::newRow("just after midnight") << QTime(0, 5) << QStringLiteral("12:05 AM");
    QTest::newRow("morning, no leading zero") << QTime(9, 7) << QStringLiteral("9:07 AM");
    QTest::newRow("noon hour") << QTime(12, 5) << QStringLiteral("12:05 PM");
    QTest::newRow("last minute") << QTime(23, 59) << QStringLiteral("11:59 PM");
}

void TestDashboardHeader::clockShowsTwelveHourTime()
{
    QFETCH(QTime, time);
    QFETCH(QString, expected);
    QCOMPARE(DashboardHeader::clockText(time), expected);
}

void TestDashboardHeader::callIconFollowsTheCallManager_data()
{
    using Status = std::optional<IntercomCallStatus>;
    using Online = std::optional<bool>;
    using Symbol = CallStatusIcon::Symbol;
    QTest::addColumn<Status>("status");
    QTest::addColumn<bool>("available");
    QTest::addColumn<Online>("online");
    QTest::addColumn<Symbol>("symbol");
    QTest::addColumn<QColor>("color");

    const QColor green = QColor::fromRgba(0xFF2FB26C);
    const QColor cyan = QColor::fromRgba(0xFF36D8E8);
    const QColor red = QColor::fromRgba(0xFFFF4D5E);
    // The alpha values are built with setAlphaF and later compared within 0.01, since rgb() on its
    // own drops alpha.
    QColor white54 = Qt::white;
    white54.setAlphaF(0.54);
    QColor white24 = Qt::white;
    white24.setAlphaF(0.24);

    // The rows show the precedence. An answered call is green whatever the mode or ring service,
    // and ringing is cyan even when the service is offline. Ended and missed calls count as idle,
    // where the colour follows the service: green online, red offline, 54% white unset.
    // Unavailability gives PhoneDisabled at 24% white even when online.
    QTest::newRow("answered") << Status(IntercomCallStatus::Answered) << true << Online(true) << Symbol::Call << green;
    QTest::newRow("answered, whatever the mode")
        << Status(IntercomCallStatus::Answered) << false << Online() << Symbol::Call << green;
    QTest::newRow("ringing") << Status(IntercomCallStatus::Ringing) << true << Online(false) << Symbol::IncomingCall
                             << cyan;
    QTest::newRow("idle, ring service online") << Status() << true << Online(true) << Symbol::Phone << green;
    QTest::newRow("idle, ring service offline") << Status() << true << Online(false) << Symbol::Phone << red;
    QTest::newRow("idle, ring service unset") << Status() << true << Online() << Symbol::Phone << white54;
    QTest::newRow("ended call counts as idle")
        << Status(IntercomCallStatus::Ended) << true << Online(true) << Symbol::Phone << green;
    QTest::newRow("missed call counts as idle")
        << Status(IntercomCallStatus::Missed) << true << Online(false) << Symbol::Phone << red;
    QTest::newRow("not available in this mode")
        << Status() << false << Online(true) << Symbol::PhoneDisabled << white24;
}

void TestDashboardHeader::callIconFollowsTheCallManager()
{
    QFETCH(std::optional<IntercomCallStatus>, status);
    QFETCH(bool, available);
    QFETCH(std::optional<bool>, online);
    QFETCH(CallStatusIcon::Symbol, symbol);
    QFETCH(QColor, color);

    auto *icon = m_header->findChild<CallStatusIcon *>();
    QVERIFY(icon);
    m_calls->set(status, available, online);
    QCOMPARE(icon->symbol(), symbol);
    QCOMPARE(icon->color().rgb(), color.rgb());
    QVERIFY(std::abs(icon->color().alphaF() - color.alphaF()) < 0.01);
    // Only the incoming-call symbol may shake, which every row checks.
    QCOMPARE(icon->isShaking(), symbol == CallStatusIcon::Symbol::IncomingCall);
}

void TestDashboardHeader::ringingShakesUntilItStops()
{
    auto *icon = m_header->findChild<CallStatusIcon *>();
    auto *shake = icon->findChild<QVariantAnimation *>(QStringLiteral("call-status-shake"));
    QVERIFY(shake);
    QVERIFY(!icon->isShaking());
    QCOMPARE(icon->shakeAngle(), 0.0);

    m_calls->set(IntercomCallStatus::Ringing, true, true);
    QVERIFY(icon->isShaking());
    // A 700 ms cycle that loops forever, since loopCount is -1, until the call stops ringing.
    QCOMPARE(shake->duration(), 700);
    QCOMPARE(shake->loopCount(), -1);
    // An eighth of the cycle is the top of the first swing: sin(π/2) × 0.35.
    shake->setCurrentTime(700 / 8);
    QVERIFY(std::abs(icon->shakeAngle() - 0.35) < 1e-3);
    // A quarter of the way the symbol passes through rest, and swings the other way after.
    shake->setCurrentTime(700 * 3 / 8);
    QVERIFY(std::abs(icon->shakeAngle() + 0.35) < 1e-3);

    // A change that keeps it ringing keeps the swing going.
    m_calls->set(IntercomCallStatus::Ringing, true, false);
    QVERIFY(icon->isShaking());

    m_calls->set(IntercomCallStatus::Answered, true, true);
    QVERIFY(!icon->isShaking());
    QCOMPARE(icon->shakeAngle(), 0.0);

    // The manager going away leaves the intercom shown as unavailable.
    m_calls->set(IntercomCallStatus::Ringing, true, true);
    // Destroying the manager while it rings must switch the icon to disabled and stop the shake.
    // QTRY lets that update arrive through the event loop.
    m_calls.reset();
    QTRY_COMPARE(icon->symbol(), CallStatusIcon::Symbol::PhoneDisabled);
    QVERIFY(!icon->isShaking());
}

void TestDashboardHeader::settingsButtonAsksForSettings()
{
    auto *settings = m_header->findChild<QAbstractButton *>(QStringLiteral("header-settings"));
    QVERIFY(settings);
    QCOMPARE(settings->toolTip(), QStringLiteral("Settings"));
    QSignalSpy requested(m_header.get(), &DashboardHeader::settingsRequested);
    m_header->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_header.get()));
    // The click lands only on a shown and exposed header, and it must emit settingsRequested
    // exactly once.
    QTest::mouseClick(settings, Qt::LeftButton);
    QCOMPARE(requested.count(), 1);
}

void TestDashboardHeader::warningColourReplacesTheHeaderColour()
{
    // Enough tabs that the strip scrolls and its right arrow shows.
    m_header->setState(state(30));
    m_header->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_header.get()));
    auto *rightArrow = m_header->findChild<QWidget *>(QStringLiteral("tab-strip-scroll-right"));
    QVERIFY(rightArrow && rightArrow->isVisible());
    auto *clock = m_header->findChild<QWidget *>(QStringLiteral("header-clock"));
    QCOMPARE(m_header->backgroundColor(), kTheme.header);
    // Point (1, 2) inside the clock sits on the header background, so it shows which colour is
    // being painted there.
    QCOMPARE(pixelAt(clock, QPoint(1, 2)), kTheme.header);

    DashboardHeaderState warned = state(30);
    warned.warningColor = QColor(255, 0, 0);
    m_header->setState(warned);
    QCOMPARE(m_header->backgroundColor(), QColor(255, 0, 0));
    QCOMPARE(pixelAt(clock, QPoint(1, 2)), QColor(255, 0, 0));
    // The arrow stands on the warning colour too (away from its chevron).
    QCOMPARE(pixelAt(rightArrow, QPoint(2, 2)), QColor(255, 0, 0));

    // Reapplying a state without warningColor must bring the theme's header colour back.
    m_header->setState(state(30));
    QCOMPARE(pixelAt(rightArrow, QPoint(2, 2)), kTheme.header);
}

void TestDashboardHeader::insetsAddToTheHeightAndKeepTheSidesClear()
{
    DashboardHeaderState inset = state();
    inset.insets = QMargins(10, 24, 40, 0);
    m_header->setState(inset);
    m_header->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_header.get()));
    // The top inset of 24 is added to the 62 px content height, while the bottom inset is 0.
    QCOMPARE(m_header->height(), 62 + 24);
    auto *selector = m_header->findChild<PanelSelector *>();
    // The larger side inset, on both sides.
    QCOMPARE(selector->geometry().topLeft(), QPoint(40, 24));
    QCOMPARE(selector->height(), 62);
    auto *settings = m_header->findChild<QWidget *>(QStringLiteral("header-settings"));
    // The settings button must end before the 40 px right inset, even though the left inset asks
    // for only 10.
    QVERIFY(settings->geometry().right() < m_header->width() - 40);

    m_header->setState(state());
    // Once the insets are gone, the height drops back to the bare 62.
    QCOMPARE(m_header->height(), 62);
}

void TestDashboardHeader::tabsFollowTheCurrentSubPage()
{
    auto *strip = m_header->findChild<ScrollingTabStrip *>();
    QVERIFY(strip);
    QCOMPARE(strip->tabs().size(), 3);
    QCOMPARE(strip->selectedIndex(), 0);

    DashboardHeaderState moved = state();
    moved.currentPageId = QStringLiteral("p2");
    m_header->setState(moved);
    QCOMPARE(strip->selectedIndex(), 2);
    const QList<PageTab *> tabs = m_header->findChildren<PageTab *>();
    QCOMPARE(tabs.size(), 3);
    // Only the tab for p2 is checked after the state moves to it.
    for (PageTab *tab : tabs)
        QCOMPARE(tab->isChecked(), tab->pageId() == QLatin1String("p2"));

    QSignalSpy chosen(m_header.get(), &DashboardHeader::subPageChosen);
    m_header->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_header.get()));
    // Clicking the middle tab must emit subPageChosen once, carrying that tab's page id as its
    // first argument.
    QTest::mouseClick(tabs.at(1), Qt::LeftButton);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), tabs.at(1)->pageId());
}

QTEST_MAIN(TestDashboardHeader)
#include "tst_dashboard_header.moc"
