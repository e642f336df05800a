/*
 * Checks how UI commands arriving as JSON are parsed, addressed and applied by UiCommandState. The
 * command helper turns fields into a UiCommandEvent through fromJson and aborts the run if parsing
 * fails. Tests pass each event, with this panel's id and the signed-in username, to isForMe or
 * apply. They then read the returned UiCommandOutcome and the state's hidden ids and header
 * colour. Because apply remembers recent command ids, call order within one state changes the
 * results.
 */
#include "services/live/ui_command_state.h"

#include <QTest>

using namespace tamsorel;

// Lets an optional colour serve as a QTest data column and a QFETCH target in alertColours.
Q_DECLARE_METATYPE(std::optional<ProjectColor>)

namespace {

// The id of the panel under test. Rows address commands either to it or to a different id.
const QString kPanel = QStringLiteral("panel-7");

// Builds JSON with id, command and parameters, then lets extra add or replace keys such as
// clientId, username or scope.
UiCommandEvent command(const QString &id, const QString &name, const QJsonObject &parameters = {},
                       const QJsonObject &extra = {})
{
    QJsonObject data{{QStringLiteral("id"), id}, {QStringLiteral("command"), name},
                     {QStringLiteral("parameters"), parameters}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        data.insert(it.key(), it.value());
    const auto parsed = UiCommandEvent::fromJson(data);
    // qFatal stops the whole test binary, so a command the parser rejects fails loudly instead of
    // producing an empty event.
    if (!parsed)
        qFatal("not a command: %s", qPrintable(name));
    return *parsed;
}

} // namespace

class TestUiCommandState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsOnlyKnownCommands();
    void addressing_data();
    void addressing();
    void repeatsAreIgnoredForSixtyCommands();
    void commandsHaveTheirEffect();
    void alertColours_data();
    void alertColours();
};

void TestUiCommandState::readsOnlyKnownCommands()
{
    // A user command is expected to take its scope from the command name and keep the username
    // field.
    const auto known = UiCommandEvent::fromJson(
        QJsonObject{{"id", "c1"}, {"command", "show-popup-user"}, {"username", "Maya"}, {"parameters", QJsonObject{{"popupId", "p"}}}});
    QVERIFY(known);
    QCOMPARE(known->scope, QStringLiteral("user")); // the command's own scope
    QCOMPARE(known->username, QStringLiteral("Maya"));

    // An explicit scope field is expected to replace the scope taken from the name.
    const auto scoped = UiCommandEvent::fromJson(QJsonObject{{"id", "c2"}, {"command", "show-popup-all"}, {"scope", "server"}});
    QCOMPARE(scoped->scope, QStringLiteral("server"));

    // An unknown command name, a missing id and a numeric id are all expected to be rejected.
    QVERIFY(!UiCommandEvent::fromJson(QJsonObject{{"id", "c3"}, {"command", "launch-rocket"}}));
    QVERIFY(!UiCommandEvent::fromJson(QJsonObject{{"command", "show-popup-all"}}));
    QVERIFY(!UiCommandEvent::fromJson(QJsonObject{{"id", 4}, {"command", "show-popup-all"}}));
}

void TestUiCommandState::addressing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QJsonObject>("extra");
    QTest::addColumn<std::optional<QString>>("username");
    QTest::addColumn<bool>("forMe");

    // Each row pairs the command's addressing with the signed-in username, where an empty optional
    // means nobody is signed in. Usernames match regardless of case, client commands need a
    // clientId equal to this panel, and server scope never reaches the panel.
    const std::optional<QString> maya = QStringLiteral("maya");
    QTest::newRow("all") << "show-popup-all" << QJsonObject{} << std::optional<QString>() << true;
    QTest::newRow("this panel") << "show-popup-client" << QJsonObject{{"clientId", kPanel}} << maya << true;
    QTest::newRow("another panel") << "show-popup-client" << QJsonObject{{"clientId", "panel-8"}} << maya << false;
    QTest::newRow("no panel named") << "show-popup-client" << QJsonObject{} << maya << false;
    QTest::newRow("user, other case") << "show-popup-user" << QJsonObject{{"username", "MAYA"}} << maya << true;
    QTest::newRow("user, nobody signed in") << "show-popup-user" << QJsonObject{{"username", "maya"}}
                                             << std::optional<QString>() << false;
    QTest::newRow("other user") << "show-popup-user" << QJsonObject{{"username", "omar"}} << maya << false;
    QTest::newRow("server") << "show-popup-all" << QJsonObject{{"scope", "server"}} << maya << false;
}

void TestUiCommandState::addressing()
{
    QFETCH(QString, name);
    QFETCH(QJsonObject, extra);
    QFETCH(std::optional<QString>, username);
    QFETCH(bool, forMe);
    UiCommandState state;
    const UiCommandEvent e = command(QStringLiteral("c1"), name, QJsonObject{{"popupId", "lobby"}}, extra);
    // isForMe and apply are expected to agree: the popup id comes back only when the command is
    // addressed here.
    QCOMPARE(UiCommandState::isForMe(e, kPanel, username), forMe);
    const UiCommandOutcome outcome = state.apply(e, kPanel, username);
    QCOMPARE(outcome.showPopupPageId, forMe ? std::optional<QString>(QStringLiteral("lobby")) : std::nullopt);
}

void TestUiCommandState::repeatsAreIgnoredForSixtyCommands()
{
    UiCommandState state;
    // Visibility commands toggle. Applying the same hide twice would show the object again, and
    // the id memory prevents that.
    const UiCommandEvent hide = command(QStringLiteral("h1"), QStringLiteral("toggle-object-visibility-all"),
                                      QJsonObject{{"objectId", "lamp"}});
    QVERIFY(state.apply(hide, kPanel, std::nullopt).redraw);
    QVERIFY(state.hiddenObjectIds().contains(QStringLiteral("lamp")));
    // Delivered twice: hidden once, not shown again.
    QCOMPARE(state.apply(hide, kPanel, std::nullopt), UiCommandOutcome{});
    QVERIFY(state.hiddenObjectIds().contains(QStringLiteral("lamp")));

    // A command for another panel is not remembered.
    const UiCommandEvent elsewhere = command(QStringLiteral("x"), QStringLiteral("show-popup-client"),
                                           QJsonObject{{"popupId", "p"}}, QJsonObject{{"clientId", "panel-8"}});
    // This event is addressed elsewhere, so its id takes no slot. Only the kRememberedCommands - 1
    // ids that follow do, which leaves the hide command's id still remembered on the next apply.
    state.apply(elsewhere, kPanel, std::nullopt);
    for (int i = 0; i < UiCommandState::kRememberedCommands - 1; ++i)
        state.apply(command(QStringLiteral("n%1").arg(i), QStringLiteral("stop-audio-notification-all")), kPanel, std::nullopt);
    QCOMPARE(state.apply(hide, kPanel, std::nullopt), UiCommandOutcome{});
    // This new id brings the count of newer remembered ids up to kRememberedCommands, which pushes
    // out the hide command's id, so the next apply acts again.
    state.apply(command(QStringLiteral("last"), QStringLiteral("stop-audio-notification-all")), kPanel, std::nullopt);
    // Sixty newer ids pushed it out: applied again, which shows the object.
    QVERIFY(state.apply(hide, kPanel, std::nullopt).redraw);
    QVERIFY(state.hiddenObjectIds().isEmpty());
}

void TestUiCommandState::commandsHaveTheirEffect()
{
    UiCommandState state;
    int n = 0;
    // Each call gets a fresh numeric id so none is treated as a repeat. Each is addressed to this
    // panel by clientId, even for -all commands.
    const auto apply = [&](const QString &name, const QJsonObject &parameters = {}) {
        const QJsonObject toThisPanel{{"clientId", kPanel}};
        return state.apply(command(QString::number(++n), name, parameters, toThisPanel), kPanel, std::nullopt);
    };
    QCOMPARE(apply(QStringLiteral("change-ui-page-client"), {{"pageId", "garden"}}).navigateToPageId,
             std::optional<QString>(QStringLiteral("garden")));
    QCOMPARE(apply(QStringLiteral("close-popup-all"), {{"popupId", 42}}).closePopupPageId,
             std::optional<QString>(QStringLiteral("42"))); // numbers are read as text
    // An empty popup id is expected to give the default outcome, meaning there is nothing to do.
    QCOMPARE(apply(QStringLiteral("show-popup-all"), {{"popupId", ""}}), UiCommandOutcome{});
    QVERIFY(apply(QStringLiteral("toggle-page-visibility-all"), {{"pageId", "energy"}}).redraw);
    QCOMPARE(state.hiddenPageIds(), QSet<QString>{QStringLiteral("energy")});
    // The text 255, 0 ,0 with uneven blanks parses to 0xFFFF0000. A later invalid colour clears
    // the stored colour instead of keeping the old one.
    QVERIFY(apply(QStringLiteral("set-header-warning-color-all"), {{"color", "255, 0 ,0"}}).redraw);
    QCOMPARE(state.headerWarningColor(), std::optional<ProjectColor>(0xFFFF0000u));
    apply(QStringLiteral("set-header-warning-color-all"), {{"color", "#12345"}});
    QCOMPARE(state.headerWarningColor(), std::nullopt);
    QCOMPARE(apply(QStringLiteral("start-audio-notification-all"), {{"soundId", "siren"}}).startAlertSoundId,
             std::optional<QString>(QStringLiteral("siren")));
    QVERIFY(apply(QStringLiteral("stop-audio-notification-all")).stopAlertSounds);
    QVERIFY(apply(QStringLiteral("disable-sip-ring-all")).muteIntercomRinging);
    // A command that parses but has no UI effect here yields the default outcome.
    QCOMPARE(apply(QStringLiteral("knx-read-group-address")), UiCommandOutcome{});
}

void TestUiCommandState::alertColours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<ProjectColor>>("colour");
    // Hex text becomes the colour with FF on top, so #b45309 gives 0xFFB45309. Decimal triples may
    // be separated by commas, blanks or both, so 0 128 255 gives 0xFF0080FF. The rows accept only
    // six hex digits or three values from 0 to 255.
    QTest::newRow("hash hex") << "#b45309" << std::optional<ProjectColor>(0xFFB45309u);
    QTest::newRow("bare hex, blanks") << "  FF0000 " << std::optional<ProjectColor>(0xFFFF0000u);
    QTest::newRow("comma and blanks") << "255 , 0, 0" << std::optional<ProjectColor>(0xFFFF0000u);
    QTest::newRow("blanks only") << "0 128 255" << std::optional<ProjectColor>(0xFF0080FFu);
    QTest::newRow("five digits") << "#12345" << std::optional<ProjectColor>();
    QTest::newRow("eight digits") << "#FF123456" << std::optional<ProjectColor>();
    QTest::newRow("above 255") << "256,0,0" << std::optional<ProjectColor>();
    QTest::newRow("two numbers") << "10,20" << std::optional<ProjectColor>();
    QTest::newRow("empty") << "" << std::optional<ProjectColor>();
}

void TestUiCommandState::alertColours()
{
    QFETCH(QString, text);
    QFETCH(std::optional<ProjectColor>, colour);
    QCOMPARE(parseAlertColor(text), colour);
}

QTEST_GUILESS_MAIN(TestUiCommandState)
#include "tst_ui_command_state.moc"
