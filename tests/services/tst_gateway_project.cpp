/*
 * Checks how GatewayClient downloads the project document from /api/project, decodes it, keeps a
 * SHA-1 digest of the received bytes and mirrors them into a per-mode cache file through
 * ProjectCache. Each test scripts a FakeGateway, builds a client from GatewayTestContext and
 * drives its coroutines to the end with run(). Cache writes and deletes run on a worker after the
 * answer, so tests call ProjectCache::waitForPendingWork before they look at the disk. ClientCount
 * swaps the HTTP client factory for one scope, so a test can show that every client it opened was
 * also closed. init empties the cache directory so no file carries over from one test to the next.
 */
#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "task_runner.h"

#include "models/project_config.h"
#include "services/gateway/gateway_client.h"
#include "services/gateway/gateway_errors.h"
#include "services/gateway/network_http_client.h"
#include "services/gateway/project_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <QCoro/QCoroFuture>

using namespace tamsorel;
using namespace tamsorel::testing;
using namespace std::chrono_literals;

namespace {

// Wraps ProjectCache::load in a task of its own so run() can drive it from a test function.
QCoro::Task<std::optional<QByteArray>> loadCache(QString key)
{
    co_return co_await ProjectCache::load(key);
}

// The two documents differ only in the project name, so a switch between them shows in name() and
// in the digest at once.
const QByteArray kHome = R"({"project":{"currentProject":{"name":"Home"}}})";
const QByteArray kOffice = R"({"project":{"currentProject":{"name":"Office"}}})";

// Hex SHA-1 of the raw bytes, the form the tests expect projectDigest() to hold.
QString sha1(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// Returns an empty array when the file can't be opened, so here a missing file and an empty one
// compare the same.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed open is recorded as a test failure, but QVERIFY only returns from this helper, not from
// the test that called it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Counts the clients handed out and closed, so every path can show that it
// closes what it opened.
class CountingClient final : public HttpClient {
public:
    // Keeps a reference to the counter, so the ClientCount that made this client must outlive it.
    explicit CountingClient(int &closed) : m_closed(closed) {}
    // Passes every request unchanged to a real NetworkHttpClient; only close() is counted.
    QCoro::Task<std::unique_ptr<HttpResponse>> send(HttpRequest request) override { return m_inner.send(std::move(request)); }
    void close() override
    {
        ++m_closed;
        m_inner.close();
    }

private:
    NetworkHttpClient m_inner;
    int &m_closed;
};

// Construction installs a counting factory and destruction restores the previous maker, so
// counting lasts exactly one scope and clients made before it are not counted.
struct ClientCount {
    int created = 0;
    int closed = 0;
    HttpClientFactory::Maker previous;
    ClientCount()
    {
        // install hands back the maker it replaces; it is kept for the destructor.
        previous = HttpClientFactory::install([this] {
            ++created;
            // Every client gets the same counter, so closes from all clients made in the scope add
            // up.
            return std::make_unique<CountingClient>(closed);
        });
    }
    ~ClientCount() { HttpClientFactory::install(previous); }
};

} // namespace

class TestGatewayProject : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void downloadsDecodesAndCaches();
    void sameDocumentTwiceIsNoChange();
    void failedDownloads_data();
    void failedDownloads();
    void stallsTimeOut_data();
    void stallsTimeOut();
    void cachedProjectSetsTheDigest();
    void corruptCacheIsDeleted_data();
    void corruptCacheIsDeleted();
    void cacheOperationsKeepTheirOrder();
    void modesKeepSeparateFiles();
};

void TestGatewayProject::initTestCase()
{
    // Test mode moves QStandardPaths to separate test locations, so the cache files written here
    // stay apart from the user's own data.
    QStandardPaths::setTestModeEnabled(true);
}

void TestGatewayProject::init()
{
    // Removes the whole cache directory, both modes' files included, so each test starts with no
    // cache.
    QDir(QFileInfo(ProjectCache::filePath(QStringLiteral("local"))).absolutePath()).removeRecursively();
}

void TestGatewayProject::downloadsDecodesAndCaches()
{
    FakeGateway gateway;
    // The body comes in two chunks, 10 bytes and the rest, 20 ms apart, so decoding has to wait
    // for the complete chunked body.
    gateway.route("GET", "/api/project", FakeReply(200).chunk(kHome.left(10)).chunk(kHome.mid(10), 20ms));
    GatewayTestContext test;
    test.secrets->set(kTokenLocal, QStringLiteral("tok"));
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    run(client.loadStoredToken());
    // A client that has seen no project yet already reports a change.
    QVERIFY(client.projectChanged());
    // Counting starts after the token is loaded, so only the fetch's client is counted.
    ClientCount count;
    const ProjectConfig project = run(client.fetchProject());
    QCOMPARE(project.name(), QStringLiteral("Home"));
    QVERIFY(client.projectChanged());
    // The digest is taken over the bytes exactly as received.
    QCOMPARE(client.projectDigest(), std::optional<QString>(sha1(kHome)));
    // The token loaded from the secret store goes out as a bearer header.
    QCOMPARE(gateway.requests("/api/project").value(0).header("Authorization"), QByteArray("Bearer tok"));
    const QString file = ProjectCache::filePath(QStringLiteral("local"));
    // The answer came before the disk write; the write follows on its worker.
    ProjectCache::waitForPendingWork();
    QCOMPARE(readFile(file), kHome);
    // The finished write must leave no ".tmp" sibling next to the cache file.
    QVERIFY(!QFile::exists(file + QStringLiteral(".tmp")));
    // One client for the fetch, closed once, even on success.
    QCOMPARE(count.created, 1);
    QCOMPARE(count.closed, 1);
}

void TestGatewayProject::sameDocumentTwiceIsNoChange()
{
    FakeGateway gateway;
    // Three answers in order: the same document twice, then a different one.
    gateway.routeSequence("GET", "/api/project", {FakeReply::text(200, kHome), FakeReply::text(200, kHome), FakeReply::text(200, kOffice)});
    GatewayTestContext test;
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    run(client.fetchProject());
    ProjectCache::waitForPendingWork();
    const QString file = ProjectCache::filePath(QStringLiteral("local"));
    // Deleting the file lets the test see whether an unchanged fetch writes it again.
    QFile::remove(file);
    run(client.fetchProject());
    // The bytes match the last ones, so the digest matches and no change is reported.
    QVERIFY(!client.projectChanged());
    ProjectCache::waitForPendingWork();
    QVERIFY(!QFile::exists(file)); // not written again
    // New bytes give a new digest: the change is reported and the cache is written again.
    QCOMPARE(run(client.fetchProject()).name(), QStringLiteral("Office"));
    QVERIFY(client.projectChanged());
    ProjectCache::waitForPendingWork();
    QCOMPARE(readFile(file), kOffice);
}

void TestGatewayProject::failedDownloads_data()
{
    // Each row gives the reply, the exception kind the test maps it to, and the message, which is
    // checked only for the auth and gateway kinds.
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    // 401 and 403 both end as the auth exception with the same sign-in message.
    QTest::newRow("401") << FakeReply::json(401, QJsonObject()) << "auth" << "Session expired - sign in again.";
    QTest::newRow("403") << FakeReply::json(403, QJsonObject()) << "auth" << "Session expired - sign in again.";
    // 404 has a message of its own; other statuses carry their code, as "(500)".
    QTest::newRow("404") << FakeReply::json(404, QJsonObject()) << "gateway" << "No project has been deployed to this gateway yet.";
    QTest::newRow("500") << FakeReply::text(500, "oops") << "gateway" << "Failed to load project (500).";
    // The name's bytes are not valid UTF-8, so decoding fails although the JSON shape is right.
    QTest::newRow("not utf-8") << FakeReply::text(200, "{\"project\":{\"currentProject\":{\"name\":\"\xc3\x28\"}}}") << "format" << "";
    QTest::newRow("not json") << FakeReply::text(200, "<html></html>") << "format" << "";
    QTest::newRow("json array") << FakeReply::text(200, "[1]") << "format" << "";
    QTest::newRow("empty body") << FakeReply::text(200, "") << "format" << "";
    // "project" has to be an object; a number is a format error.
    QTest::newRow("project of wrong type") << FakeReply::text(200, R"({"project":5})") << "format" << "";
    // Twelve bytes then a dropped connection: a cut body is a transport error, not a format one.
    QTest::newRow("truncated chunked body") << FakeReply(200).chunk(kHome.left(12)).thenDrop() << "transport" << "";
    QTest::newRow("connection dropped") << FakeReply::dropConnection() << "transport" << "";
}

void TestGatewayProject::failedDownloads()
{
    QFETCH(FakeReply, reply);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    FakeGateway gateway;
    gateway.route("GET", "/api/project", reply);
    GatewayTestContext test;
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    // A good cache exists beforehand, so the last check can show that a failed download leaves it
    // as it was.
    ProjectCache::write(QStringLiteral("local"), kOffice);
    ClientCount count;
    QString seen;
    // Each catch turns one exception type into the kind name used by the data rows.
    try {
        run(client.fetchProject());
        // Reached only if the fetch returns normally, which no row allows.
        QFAIL("no failure");
    } catch (const GatewayAuthException &failure) {
        seen = QStringLiteral("auth");
        QCOMPARE(failure.message(), message);
    } catch (const GatewayException &failure) {
        seen = QStringLiteral("gateway");
        QCOMPARE(failure.message(), message);
    } catch (const ProjectFormatError &) {
        seen = QStringLiteral("format");
    } catch (const HttpTransportError &) {
        seen = QStringLiteral("transport");
    }
    QCOMPARE(seen, kind);
    // Every client opened on a failure path must also be closed.
    QCOMPARE(count.closed, count.created);
    // What failed is neither remembered nor cached.
    QCOMPARE(client.projectDigest(), std::nullopt);
    QCOMPARE(readFile(ProjectCache::filePath(QStringLiteral("local"))), kOffice);
}

void TestGatewayProject::stallsTimeOut_data()
{
    QTest::addColumn<FakeReply>("reply");
    // Three kinds of stall: no headers at all, silence between chunks, and silence after the
    // headers.
    QTest::newRow("no headers") << FakeReply::noAnswer();
    QTest::newRow("silence between chunks") << FakeReply(200).chunk(kHome.left(12)).thenStall();
    // A fresh FakeStream that nothing writes to, so the body never starts.
    QTest::newRow("silence after the headers") << FakeReply(200).streamFrom(std::make_shared<FakeStream>());
}

void TestGatewayProject::stallsTimeOut()
{
    QFETCH(FakeReply, reply);
    FakeGateway gateway;
    gateway.route("GET", "/api/project", reply);
    GatewayTestContext test;
    // Short limits keep the test quick: 200 ms for the headers, 150 ms for each gap between
    // chunks.
    test.timings.projectHeadersTimeout = 200ms;
    test.timings.projectChunkTimeout = 150ms;
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    ClientCount count;
    // Every stall ends as TimeoutError, and its one client is still closed.
    QVERIFY_THROWS_EXCEPTION(TimeoutError, run(client.fetchProject()));
    QCOMPARE(count.closed, 1);
}

void TestGatewayProject::cachedProjectSetsTheDigest()
{
    FakeGateway gateway;
    gateway.route("GET", "/api/project", FakeReply::text(200, kHome));
    GatewayTestContext test;
    GatewayClient client(localSettings(gateway.baseUrl()), test.context());
    // init left no cache file, so nothing is loaded.
    QCOMPARE(run(client.loadCachedProject()).has_value(), false);

    ProjectCache::write(QStringLiteral("local"), kHome);
    // A second client plays a restart: it knows only what the cache holds.
    GatewayClient restarted(localSettings(gateway.baseUrl()), test.context());
    const auto cached = run(restarted.loadCachedProject());
    QVERIFY(cached);
    QCOMPARE(cached->name(), QStringLiteral("Home"));
    // Loading from the cache sets the digest as if the same bytes had been fetched.
    QCOMPARE(restarted.projectDigest(), std::optional<QString>(sha1(kHome)));
    run(restarted.fetchProject());
    // The server sends the cached bytes again, so the digest matches and no change is reported.
    QVERIFY(!restarted.projectChanged());
}

void TestGatewayProject::corruptCacheIsDeleted_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Half the document, which cuts the JSON off midway.
    QTest::newRow("half the file") << kHome.left(kHome.size() / 2);
    QTest::newRow("empty file") << QByteArray();
    // "project" as an array, the wrong type.
    QTest::newRow("project of wrong type") << QByteArray(R"({"project":[]})");
    QTest::newRow("not utf-8") << QByteArray("{\"a\":\"\xff\"}");
}

void TestGatewayProject::corruptCacheIsDeleted()
{
    QFETCH(QByteArray, bytes);
    GatewayTestContext test;
    // Only the cache is read here, so the loopback URL on port 1 is never contacted.
    GatewayClient client(localSettings(QStringLiteral("http://127.0.0.1:1")), test.context());
    const QString file = ProjectCache::filePath(QStringLiteral("local"));
    // Writes the raw bytes directly, not through ProjectCache, to plant a corrupt file.
    writeFile(file, bytes);
    QCOMPARE(run(client.loadCachedProject()).has_value(), false);
    // The delete runs on the cache worker, so wait for it before checking the disk.
    ProjectCache::waitForPendingWork();
    QVERIFY(!QFile::exists(file));
    // A rejected cache sets no digest.
    QCOMPARE(client.projectDigest(), std::nullopt);
}

void TestGatewayProject::cacheOperationsKeepTheirOrder()
{
    // Each is asked without waiting for the one before, as the client does.
    ProjectCache::store(QStringLiteral("local"), kHome);
    ProjectCache::store(QStringLiteral("local"), kOffice);
    // The load sees the second store, so queued cache work runs in the order it was asked.
    QCOMPARE(run(loadCache(QStringLiteral("local"))), std::optional<QByteArray>(kOffice));
    ProjectCache::remove(QStringLiteral("local"));
    // The remove is queued too and finishes before the load that follows it.
    QCOMPARE(run(loadCache(QStringLiteral("local"))), std::nullopt);
}

void TestGatewayProject::modesKeepSeparateFiles()
{
    FakeGateway local;
    FakeGateway cloud;
    local.route("GET", "/api/project", FakeReply::text(200, kHome));
    cloud.route("GET", "/api/project", FakeReply::text(200, kOffice));
    GatewayTestContext test;
    ConnectionSettings settings = localSettings(local.baseUrl());
    // The same settings with the cloud URL pointing at the second fake.
    settings.cloudBaseUrl = cloud.baseUrl();
    GatewayClient localClient(settings, test.context());
    // Only the mode changes, so this client talks to cloudBaseUrl.
    GatewayClient cloudClient(settings.copyWith({.mode = ConnectionMode::Cloud}), test.context());
    run(localClient.fetchProject());
    run(cloudClient.fetchProject());
    ProjectCache::waitForPendingWork();
    const QString localFile = ProjectCache::filePath(QStringLiteral("local"));
    const QString cloudFile = ProjectCache::filePath(QStringLiteral("cloud"));
    // Each mode's cache file is named after the mode, and both share the project-cache directory.
    QCOMPARE(QFileInfo(localFile).fileName(), QStringLiteral("local.json"));
    QCOMPARE(QFileInfo(cloudFile).fileName(), QStringLiteral("cloud.json"));
    QCOMPARE(QFileInfo(localFile).dir().dirName(), QStringLiteral("project-cache"));
    QCOMPARE(readFile(localFile), kHome);
    QCOMPARE(readFile(cloudFile), kOffice);
    // A new local client reads back the local file, not the cloud one.
    QCOMPARE(run(GatewayClient(settings, test.context()).loadCachedProject())->name(), QStringLiteral("Home"));
}

// Runs the tests under a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestGatewayProject)
#include "tst_gateway_project.moc"
