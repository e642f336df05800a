/*
 * Runs the built command-line tool's "validate" sub-command as a child process on fixture files
 * and checks its exit code, standard output and standard error. Fixtures are written into one
 * temporary directory shared by all test functions, and gzipped and gzippedRepeat build compressed
 * variants in memory with zlib. validate() starts the tool and collects the result, and
 * writeFile() puts a fixture on disk. Each data-driven test pairs a file's bytes with the output
 * or error text expected for it. A refusal is expected as the file path followed by a message on
 * stderr with exit code 1, while a usage error gives exit code 2.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

namespace {

// Compresses data in one deflate call into a gzip stream; qFatal ends the whole test run if zlib
// fails, since no row could run without its fixture.
QByteArray gzipped(const QByteArray &data)
{
    z_stream stream{};
    // 16 + MAX_WBITS: write a gzip header and trailer, as "gzip" does.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("cannot start the gzip encoder");
    // deflateBound gives the most output one Z_FINISH call can need for this input size, so a
    // single deflate call below must finish the stream, and that is checked against Z_STREAM_END.
    QByteArray output(int(deflateBound(&stream, uLong(data.size()))), '\0');
    // zlib's input pointer is non-const, but deflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(output.data());
    stream.avail_out = uInt(output.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("cannot gzip the fixture");
    // Shrinks the buffer from the bound to the bytes actually written.
    output.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return output;
}

// `repeats` copies of `chunk`, gzip-compressed a chunk at a time, so a
// document far larger than memory allows can be made cheaply.
QByteArray gzippedRepeat(const QByteArray &chunk, int repeats)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("cannot start the gzip encoder");
    QByteArray output;
    char buffer[64 * 1024];
    // Each pass feeds the same chunk again, and only the last pass asks for Z_FINISH, so the
    // stream gets its trailer once. For the 300-chunk fixture below, 300 MiB of spaces go in and a
    // small file comes out.
    for (int i = 0; i < repeats; ++i) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(chunk.constData()));
        stream.avail_in = uInt(chunk.size());
        const int flush = i + 1 == repeats ? Z_FINISH : Z_NO_FLUSH;
        // Drains deflate through the 64 KiB buffer. A pass that fills the buffer completely may
        // have more output pending, so the loop repeats until deflate leaves room.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = sizeof(buffer);
            deflate(&stream, flush);
            output.append(buffer, qsizetype(sizeof(buffer) - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return output;
}

// Expected to produce goodSummary. It has one ordinary top-level page, one sub-page, one popup, a
// sub-page whose parent id matches no page, objects with and without a type, and users and clipart
// entries with missing fields.
const QByteArray goodProject = R"json({"project": {
  "currentProject": {"name": "Villa Palm"},
  "navigationPages": [
    {"id": "ground", "name": "Ground floor"},
    {"id": "kitchen", "name": "Kitchen", "parentPageId": "ground"},
    {"id": "lights", "name": "Lights", "isPopup": true},
    {"id": "lost", "name": "Lost", "parentPageId": "gone"}
  ],
  "smartObjects": [
    {"id": "1", "pageId": "kitchen", "type": "switch"},
    {"id": "2", "pageId": "kitchen", "type": "switch"},
    {"id": "3", "pageId": "ground", "type": "dimmer-light"},
    {"id": "4", "pageId": "lights"}
  ],
  "users": [{"id": "u1", "username": "alice"}, {"id": "u2"}],
  "clipartLibrary": [{"id": "c1", "dataUrl": "data:image/svg+xml;base64,PHN2Zy8+"}, {"id": "c2"}]
}})json";

// Popups are counted apart from pages, so Pages is 3 and Popups 1. The sub-page with an unknown
// parent is listed at top level with a note. Objects are counted per page and per type, with the
// untyped one under "(no type)". A user without a username is shown by its id.
const QByteArray goodSummary = "Project: Villa Palm\n"
                               "Pages: 3\n"
                               "  Ground floor [ground], 1 object\n"
                               "    Kitchen [kitchen], 2 objects\n"
                               "  Lost [lost], 0 objects (sub-page of \"gone\", which is no top-level page)\n"
                               "Popups: 1\n"
                               "  Lights [lights], 1 object\n"
                               "Objects: 4\n"
                               "  (no type): 1\n"
                               "  dimmer-light: 1\n"
                               "  switch: 2\n"
                               "Users: 2 (alice, u2)\n"
                               "Clipart: 2\n";

} // namespace

class TestValidateCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void summarisesAGoodProject_data();
    void summarisesAGoodProject();
    void refusesWhatThePanelWouldRefuse_data();
    void refusesWhatThePanelWouldRefuse();
    void refusesHugeDocuments();
    void needsExactlyOneFile();

private:
    // The defaults mark a run that timed out: exit code -1 and no output.
    struct Result {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    Result validate(const QStringList &arguments);
    QString writeFile(const QString &name, const QByteArray &content);

    QTemporaryDir m_dir;
};

void TestValidateCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

TestValidateCommand::Result TestValidateCommand::validate(const QStringList &arguments)
{
    QProcess cli;
    cli.start(QStringLiteral(TAMSOREL_CLI_PATH), QStringList{QStringLiteral("validate")} + arguments);
    // Waits up to 60 seconds. A run that hangs is killed and waited for, then the default Result
    // is returned, and its exit code of -1 fails every exit-code check.
    if (!cli.waitForFinished(60000)) {
        cli.kill();
        cli.waitForFinished();
        return {};
    }
    // A crash is also reported as -1, so only a normal exit yields the tool's own code.
    return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1, cli.readAllStandardOutput(),
            cli.readAllStandardError()};
}

QString TestValidateCommand::writeFile(const QString &name, const QByteArray &content)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // A short write counts as failure, since a truncated fixture would test different input.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

void TestValidateCommand::summarisesAGoodProject_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("plain JSON") << "project.json" << goodProject;
    // The .bin name shows that gzip is expected to be recognised from the bytes, not from the
    // extension.
    QTest::newRow("gzip, whatever the name") << "project.bin" << gzipped(goodProject);
}

void TestValidateCommand::summarisesAGoodProject()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const QString path = writeFile(name, content);
    const Result result = validate({path});
    // Qt may warn on stderr about the environment; no error names the file.
    QVERIFY2(!result.err.contains(path.toUtf8()), result.err.constData());
    // Output must match byte for byte, so any change to the summary's wording, order or spacing
    // needs goodSummary changed too.
    QCOMPARE(result.out, goodSummary);
    QCOMPARE(result.exitCode, 0);
}

void TestValidateCommand::refusesWhatThePanelWouldRefuse_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("error");
    // Each error is expected right after the file's path on stderr, hence the leading colon. Rows
    // whose text ends without a newline check only the start of a message whose rest comes from
    // the parser or decompressor.
    QTest::newRow("type error with its path")
        << QByteArray(R"({"project": {"smartObjects": [{"id": "a"}, {"id": "b", "x": "12"}]}})")
        << QByteArray(": project.smartObjects[1].x: expected a number, found text\n");
    QTest::newRow("type error in a gzip file")
        << gzipped(R"({"project": {"navigationPages": [{"popupSizePercent": "70"}]}})")
        << QByteArray(": project.navigationPages[0].popupSizePercent: expected a number, found text\n");
    QTest::newRow("not JSON") << QByteArray("project = villa\n") << QByteArray(": The project document is not valid JSON: ");
    QTest::newRow("not an object") << QByteArray("[]") << QByteArray(": The project document is not a JSON object (it is a list).\n");
    QTest::newRow("empty") << QByteArray() << QByteArray(": The project document is empty.\n");
    // The \xff byte sits at zero-based offset 41 of this text, the figure the expected message
    // names.
    QTest::newRow("not UTF-8") << QByteArray("{\"project\": {\"currentProject\": {\"name\": \"\xff\"}}}")
                               << QByteArray(": The project document is not UTF-8 text (invalid byte at offset 41).\n");
    // Five million brackets: refused by the nesting limit, neither a stack
    // overflow nor minutes of work.
    QTest::newRow("deeply nested") << QByteArray(5'000'000, '[') << QByteArray(": The project document is not valid JSON: ");
    // The same deep nesting sent through the gzip path, so decompressed input is expected to meet
    // the same nesting refusal.
    QTest::newRow("deeply nested, gzip") << gzipped(QByteArray(5'000'000, '{')) << QByteArray(": The project document is not valid JSON: ");
    // The first 40 bytes of a gzip stream: the header survives, but the data and trailer are cut
    // off.
    QTest::newRow("broken gzip") << gzipped(goodProject).left(40) << QByteArray(": cannot decompress the file: ");
}

void TestValidateCommand::refusesWhatThePanelWouldRefuse()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, error);
    const QString path = writeFile(QStringLiteral("refused.json"), content);
    const Result result = validate({path});
    // A refused file must leave stdout empty, so nothing looks like a summary.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, QByteArray());
    QVERIFY2(result.err.contains(path.toUtf8() + error), result.err.constData());
}

void TestValidateCommand::refusesHugeDocuments()
{
    // A sparse file: 300 MB on paper, refused before a byte is read.
    const QString hugePath = m_dir.filePath(QStringLiteral("huge.json"));
    QFile huge(hugePath);
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // resize extends the file without writing data, so on file systems with sparse files it costs
    // no disk space; 300 × 1024 × 1024 bytes is reported as 300 MB against a 256 MB limit.
    QVERIFY(huge.resize(300LL * 1024 * 1024));
    huge.close();
    const Result tooLarge = validate({hugePath});
    QCOMPARE(tooLarge.exitCode, 1);
    QVERIFY2(tooLarge.err.contains(": the file is too large (300 MB; the limit is 256 MB)"), tooLarge.err.constData());

    // A small gzip file that would expand to 300 MB.
    const QString bombPath = writeFile(QStringLiteral("bomb.json.gz"), gzippedRepeat(QByteArray(1024 * 1024, ' '), 300));
    const Result bomb = validate({bombPath});
    QCOMPARE(bomb.exitCode, 1);
    QVERIFY2(bomb.err.contains(": cannot decompress the file: the gzip data expands beyond the size limit"), bomb.err.constData());
}

void TestValidateCommand::needsExactlyOneFile()
{
    const Result missing = validate({m_dir.filePath(QStringLiteral("no-such-file.json"))});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.contains(": cannot open the file: "), missing.err.constData());

    // A directory path must fail with the same exit code as a missing file.
    const Result directory = validate({m_dir.path()});
    QCOMPARE(directory.exitCode, 1);

    // No file, or two files, is a usage error with exit code 2, unlike a bad file, which gives 1.
    const Result none = validate({});
    QCOMPARE(none.exitCode, 2);
    QVERIFY(none.err.contains("Usage: tamsorel-cli validate FILE"));
    QCOMPARE(validate({QStringLiteral("a.json"), QStringLiteral("b.json")}).exitCode, 2);
}

QTEST_GUILESS_MAIN(TestValidateCommand)
#include "tst_validate_command.moc"
