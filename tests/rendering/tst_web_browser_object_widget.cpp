/*
 * Tests that the web browser object widget makes its web engine view only when shown with an http
 * or https address, shows placeholder text otherwise, fails when the view does not start in time,
 * and lets the view go when its page is hidden or replaced. pageOf builds a one-page model from
 * JSON objects, and Canvas puts a DashboardCanvas into a window. webEngineProcesses counts the
 * engine's helper processes under this test process so a test can check that none were started.
 * The slots run in declaration order, so the first check runs before any view exists in the
 * process.
 */
#include "app_resources.h"
#include "models/navigation_page.h"
#include "rendering/dashboard_canvas.h"
#include "rendering/objects/web_browser_object_widget.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <unistd.h>

using namespace tamsorel;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every object is tagged with pageId "p1", the same id the returned page is built with.
NavigationPage pageOf(const QJsonArray &objects)
{
    QList<SmartObject> list;
    for (const QJsonValue &entry : objects) {
        QJsonObject object = entry.toObject();
        object.insert("pageId", "p1");
        list.append(SmartObject::fromJson(object));
    }
    return NavigationPage::fromJson(QJsonObject{{"id", "p1"}}, list);
}

// The id "web" is what Canvas::web() looks the part up by; url may be empty or invalid to reach
// the placeholders.
QJsonObject webObject(const QString &url)
{
    return QJsonObject{{"id", "web"}, {"type", "web-browser"}, {"x", 100}, {"y", 100}, {"objectWidth", 800},
        {"objectHeight", 600}, {"browserUrl", url}};
}

// The web engine's helper processes started by this test program, found in
// the process list by their program name.
int webEngineProcesses()
{
    int count = 0;
    // The search starts from this process's pid, and each round keeps the processes whose parent
    // was found in the round before.
    const QString self = QString::number(::getpid());
    QList<QString> parents{self};
    // Children of children too (the zygote forks the renderers).
    for (int depth = 0; depth < 4; ++depth) {
        QList<QString> next;
        // Each numeric directory under /proc is a process; other directories fail the stat open or
        // the parent check and are skipped.
        for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(u"/proc/"_s + entry + u"/stat"_s);
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = stat.readAll();
            // The program name in stat is in parentheses and may hold spaces, so the text is cut
            // after the last ')' and its space, leaving the state as field 0 and the parent pid as
            // field 1: "123 (a b) S 45 ..." gives ["S", "45", ...].
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            // A process that ended between the listing and the read, or whose parent is outside
            // the current generation, is left out.
            if (fields.size() < 2 || !parents.contains(QString::fromLatin1(fields.at(1))))
                continue;
            next.append(entry);
            QFile command(u"/proc/"_s + entry + u"/cmdline"_s);
            // The command line is NUL-separated, so a plain substring search finds the program
            // name anywhere in it; a match is still kept in next so its own children are searched.
            if (command.open(QIODevice::ReadOnly) && command.readAll().contains("QtWebEngineProcess"))
                ++count;
        }
        // After four rounds the walk stops, so helpers nested deeper than four generations are not
        // counted.
        parents = next;
    }
    return count;
}

// The canvas is a child of the window, so it is deleted with the Canvas.
struct Canvas {
    QWidget window;
    DashboardCanvas *canvas;

    Canvas()
    {
        window.resize(960, 540);
        canvas = new DashboardCanvas({}, {}, &window);
        canvas->setGeometry(window.rect());
    }
    WebBrowserObjectWidget *web() const
    {
        // Null when the current page has no part named "web" or that part is not a web browser
        // widget.
        return qobject_cast<WebBrowserObjectWidget *>(canvas->objectPart(u"web"_s));
    }
};

} // namespace

class TestWebBrowserObjectWidget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // First, while no view has ever been made in this process.
    void aPageWithoutTheObjectStartsNoWebEngine();
    void placeholdersWithoutAView_data();
    void placeholdersWithoutAView();
    void aViewThatDoesNotStartInTimeFails();
    void theViewComesAndGoesWithItsPage();
};

void TestWebBrowserObjectWidget::initTestCase()
{
    initAppResources();
}

void TestWebBrowserObjectWidget::aPageWithoutTheObjectStartsNoWebEngine()
{
    Canvas c;
    // A shape next to a web object with an empty address: the page has a web part, but nothing to
    // load.
    c.canvas->setPage(pageOf(QJsonArray{QJsonObject{{"id", "s"}, {"type", "shape"}, {"objectWidth", 200}},
        webObject(u""_s)}));
    c.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.window));
    // Gives any deferred start time to happen before the checks.
    QTest::qWait(300);
    // Even an object without an address makes no view.
    QVERIFY(c.web());
    QVERIFY(!c.web()->view());
    QCOMPARE(c.web()->placeholderText(), u"No URL configured"_s);
    // Zero is reliable only because no earlier slot has started an engine in this process.
    QCOMPARE(webEngineProcesses(), 0);
}

void TestWebBrowserObjectWidget::placeholdersWithoutAView_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "" << "No URL configured";
    QTest::newRow("blank") << "   " << "No URL configured";
    // The space makes the host invalid, which gives its own text rather than the empty-address
    // one.
    QTest::newRow("malformed") << "http://exa mple.com" << "The web address is not valid.";
    // A non-web scheme is refused before any view is made.
    QTest::newRow("file") << "file:///etc/passwd" << "Only web pages (http:// or https://) can be shown.";
}

void TestWebBrowserObjectWidget::placeholdersWithoutAView()
{
    QFETCH(QString, url);
    QFETCH(QString, text);
    // A standalone widget without a canvas; its state is read right after show, with no event loop
    // in between.
    WebBrowserObjectWidget widget(SmartObject::fromJson(webObject(url)));
    widget.resize(400, 300);
    widget.show();
    QCOMPARE(widget.state(), WebBrowserObjectWidget::State::Placeholder);
    QVERIFY(!widget.view());
    QCOMPARE(widget.placeholderText(), text);
}

void TestWebBrowserObjectWidget::aViewThatDoesNotStartInTimeFails()
{
    // No engine starts within a millisecond.
    WebBrowserObjectWidget widget(SmartObject::fromJson(webObject(u"https://panel.example.com/"_s)), 1ms);
    widget.resize(400, 300);
    QSignalSpy states(&widget, &WebBrowserObjectWidget::stateChanged);
    widget.show();
    // A valid https address makes the view as soon as the widget is shown; the 1 ms limit then
    // runs out, and the QTRY waits for that.
    QCOMPARE(widget.state(), WebBrowserObjectWidget::State::Starting);
    QVERIFY(widget.view());
    QTRY_COMPARE(widget.state(), WebBrowserObjectWidget::State::Failed);
    QCOMPARE(widget.placeholderText(), u"Could not load web page"_s);
    QCOMPARE(widget.failure(), u"Web view initialization timed out"_s);
    // The view that never started is let go.
    QTRY_VERIFY(!widget.findChild<QWebEngineView *>());
}

void TestWebBrowserObjectWidget::theViewComesAndGoesWithItsPage()
{
    Canvas c;
    c.canvas->setPage(pageOf(QJsonArray{webObject(u"qrc:/demo/web/router.html"_s)}));
    c.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c.window));
    WebBrowserObjectWidget *web = c.web();
    QVERIFY(web);
    QVERIFY(web->view());
    // The router page comes from the application's resources, so it loads with no network; 15 s
    // leaves room for a slow engine start.
    QTRY_COMPARE_WITH_TIMEOUT(web->state(), WebBrowserObjectWidget::State::Ready, 15000);
    QVERIFY(web->view()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(web->view()->title(), u"Home router"_s, 15000);
    QVERIFY(webEngineProcesses() > 0);

    // The page leaves the screen: the view goes with it.
    c.window.hide();
    QCOMPARE(web->state(), WebBrowserObjectWidget::State::Placeholder);
    // The state changes at once on hide, but the view object goes away later, so its absence is
    // polled.
    QTRY_VERIFY(!web->findChild<QWebEngineView *>());
    c.window.show();
    // Showing again makes a new view straight away.
    QVERIFY(web->view());

    // A page without the object: no view left anywhere.
    c.canvas->setPage(pageOf(QJsonArray{QJsonObject{{"id", "s"}, {"type", "shape"}}}));
    // The new page holds no web object, so the canvas has no "web" part left.
    QVERIFY(!c.web());
    QTRY_VERIFY(c.window.findChildren<QWebEngineView *>().isEmpty());
}

int main(int argc, char **argv)
{
    // Software drawing in the headless test run; the sandbox rule for root is
    // the object's own.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication application(argc, argv);
    TestWebBrowserObjectWidget test;
    // Runs every slot in declaration order, which the first test relies on.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_web_browser_object_widget.moc"
