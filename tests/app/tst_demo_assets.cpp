/*
 * Loads the packaged demo project once from a gzipped resource and checks that it shows what the
 * demo is meant to show. The tests cover page structure, an Arabic page, every drawable object
 * type and one-object panel pages. They also cover configured system functions, a user
 * restriction, resolvable inline clipart and a camera still. Each test reads the shared m_project
 * filled by initTestCase.
 */
#include "models/project_config.h"
#include "services/platform/gzip.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>

using namespace tamsorel;

// The demo is what a newcomer sees first and what every screenshot shows, so
// the packaged project must keep every promise made for it: each kind of
// object on some page, the pages and popups to walk through, and the system
// functions its panels read.
class TestDemoAssets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void hasPanelsWithSubPagesAndAPopup();
    void hasAnArabicPage();
    void placesEveryDrawableObjectType();
    void everyPanelPageHasItsPanel();
    void configuresTheSystemFunctions();
    void restrictsOneObjectToAProjectUser();
    void drawsOnlyInlineClipartItHas();
    void cameraStillLoads();

private:
    ProjectConfig m_project;
};

void TestDemoAssets::initTestCase()
{
    // A failure in initTestCase makes QTest skip every other test in this class.
    QFile file(QStringLiteral(":/demo/demo_project.json.gz"));
    QVERIFY2(file.open(QIODevice::ReadOnly), "the demo project is not in the resources");
    const QByteArray compressed = file.readAll();
    // Checks that the bytes are gzip before gunzip, so an uncompressed resource fails here with a
    // clear cause.
    QVERIFY(isGzip(compressed));
    m_project = ProjectConfig::fromJsonBytes(gunzip(compressed));
}

void TestDemoAssets::hasPanelsWithSubPagesAndAPopup()
{
    // Sub-pages are collected by their parent id and top-level pages by their own id, so the two
    // sets can be compared.
    QSet<QString> parentsWithSubPages;
    QSet<QString> topLevel;
    bool popup = false;
    for (const NavigationPage &page : m_project.navigationPages()) {
        // Popups are tested first, so a popup that is also a sub-page neither counts as a panel
        // nor gives its parent a sub-page.
        if (page.isPopup())
            popup = true;
        else if (page.isSubPage())
            parentsWithSubPages.insert(*page.parentPageId());
        else
            topLevel.insert(page.id());
    }
    QVERIFY(popup);
    QVERIFY2(topLevel.size() >= 5, "a visitor should find several panels");
    // A panel without sub-pages would open on an empty page.
    for (const QString &id : topLevel)
        QVERIFY2(parentsWithSubPages.contains(id), qPrintable(id));
    // The dashboard starts on the first sub-page: it must be the overview.
    for (const NavigationPage &page : m_project.navigationPages()) {
        // Only the first non-popup sub-page in list order is compared, then the loop stops.
        if (page.isSubPage() && !page.isPopup()) {
            QCOMPARE(page.id(), QStringLiteral("home-overview"));
            break;
        }
    }
}

void TestDemoAssets::hasAnArabicPage()
{
    const auto isArabic = [](const QString &text) {
        for (const QChar c : text) {
            // U+0600 to U+06FF is the Unicode Arabic block; one such character marks the name as
            // Arabic.
            if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF)
                return true;
        }
        return false;
    };
    bool found = false;
    for (const NavigationPage &page : m_project.navigationPages()) {
        if (isArabic(page.name())) {
            found = true;
            // Every page with an Arabic name must hold objects, not just the first one found.
            QVERIFY2(!page.objects().isEmpty(), "the Arabic page is empty");
        }
    }
    QVERIFY(found);
}

void TestDemoAssets::placesEveryDrawableObjectType()
{
    // Every type the canvas knows how to draw, full-screen panels included.
    const QStringList types = {
        QStringLiteral("static-text"), QStringLiteral("analog-value"), QStringLiteral("state-action"), QStringLiteral("system-text"),
        QStringLiteral("energy-flow-line"), QStringLiteral("shape"), QStringLiteral("line"), QStringLiteral("picture"), QStringLiteral("action-button"),
        QStringLiteral("generic-command"), QStringLiteral("camera"), QStringLiteral("web-browser"), QStringLiteral("weather"),
        QStringLiteral("power-flow-panel"), QStringLiteral("intercom"), QStringLiteral("graph"), QStringLiteral("clock"), QStringLiteral("network-status"),
        QStringLiteral("network-tree"), QStringLiteral("event-actions"), QStringLiteral("gate"), QStringLiteral("hvac"), QStringLiteral("switch"),
        QStringLiteral("dimmer-light"), QStringLiteral("rgb-lamp"), QStringLiteral("ceiling-fan"), QStringLiteral("ac-control"),
        QStringLiteral("roller-shutter"), QStringLiteral("scene"), QStringLiteral("sun-track"), QStringLiteral("irrigation-panel"), QStringLiteral("ac-panel"),
        QStringLiteral("genset-panel"), QStringLiteral("generator-panel"), QStringLiteral("ups-panel"), QStringLiteral("ups-generic-panel"),
        QStringLiteral("solar-panel"), QStringLiteral("solar-generic-panel"), QStringLiteral("energy-meter"), QStringLiteral("grid-meter-panel"),
    };
    QSet<QString> pageIds;
    for (const NavigationPage &page : m_project.navigationPages())
        pageIds.insert(page.id());
    QSet<QString> placed;
    for (const SmartObject &object : m_project.smartObjects()) {
        // Each object must also name an existing page id.
        QVERIFY2(pageIds.contains(object.pageId()), qPrintable(object.id()));
        // Types are collected across all pages, so one instance anywhere counts.
        placed.insert(object.type());
    }
    // Only presence is checked; placed types that are not in the list do not fail the test.
    for (const QString &type : types)
        QVERIFY2(placed.contains(type), qPrintable(type));
}

void TestDemoAssets::everyPanelPageHasItsPanel()
{
    // A full-screen panel hides everything else on its page, so each panel
    // gets a page of its own.
    const QSet<QString> panelTypes = {
        QStringLiteral("irrigation-panel"), QStringLiteral("ac-panel"), QStringLiteral("genset-panel"), QStringLiteral("generator-panel"),
        QStringLiteral("ups-panel"), QStringLiteral("ups-generic-panel"), QStringLiteral("solar-panel"), QStringLiteral("solar-generic-panel"),
        QStringLiteral("energy-meter"), QStringLiteral("grid-meter-panel"),
    };
    // Pages with no panel pass whatever else they hold.
    for (const NavigationPage &page : m_project.navigationPages()) {
        int panels = 0;
        for (const SmartObject &object : page.objects())
            panels += panelTypes.contains(object.type()) ? 1 : 0;
        // A page holding one or more panel objects passes only when it has exactly one object in
        // all.
        QVERIFY2(panels == 0 || page.objects().size() == 1, qPrintable(page.id()));
    }
}

void TestDemoAssets::configuresTheSystemFunctions()
{
    QVERIFY(!m_project.acUnits().isEmpty());
    const WateringManagerConfig &watering = m_project.wateringManager();
    QVERIFY(!watering.zones().isEmpty());
    QVERIFY(!watering.schedules().isEmpty());
    QVERIFY(m_project.sunTimes().latitude().has_value());
    QVERIFY(m_project.sunTimes().longitude().has_value());
    QVERIFY(!m_project.intercomDevices().isEmpty());
    // The intercom objects call devices the project configures.
    QSet<QString> devices;
    for (const IntercomDeviceConfig &device : m_project.intercomDevices())
        devices.insert(device.id());
    // Each intercom object's intercomDeviceSipGatewayId must equal the id of a configured intercom
    // device.
    for (const SmartObject &object : m_project.smartObjects()) {
        if (object.type() == QStringLiteral("intercom"))
            QVERIFY2(devices.contains(object.rawJson().value(QStringLiteral("intercomDeviceSipGatewayId")).toString()),
                     qPrintable(object.id()));
    }
}

void TestDemoAssets::restrictsOneObjectToAProjectUser()
{
    QString restrictedId;
    QString username;
    for (const SmartObject &object : m_project.smartObjects()) {
        for (const ProjectUserRef &user : m_project.users()) {
            // The last object in list order that is restricted to a project user is the one
            // tested, together with that user.
            if (object.restrictedUserIds().contains(user.id())) {
                restrictedId = object.id();
                username = user.username();
            }
        }
    }
    QVERIFY2(!restrictedId.isEmpty(), "no object is restricted to a user of the project");
    // Looks up the chosen object by id in the project that visibleTo returns.
    const auto contains = [&](const ProjectConfig &project) {
        for (const SmartObject &object : project.smartObjects()) {
            if (object.id() == restrictedId)
                return true;
        }
        return false;
    };
    QVERIFY(contains(m_project.visibleTo(username)));
    // An unknown username must not see the object, so visibleTo must filter by the restriction
    // rather than return every object.
    QVERIFY(!contains(m_project.visibleTo(QStringLiteral("somebody-else"))));
}

void TestDemoAssets::drawsOnlyInlineClipartItHas()
{
    QSet<QString> library;
    for (const ClipartImage &image : m_project.clipartLibrary()) {
        // Every library image must be inline data whose URL declares SVG.
        QVERIFY2(image.isInlineData(), qPrintable(image.id()));
        QVERIFY2(image.dataUrl().startsWith(QStringLiteral("data:image/svg+xml;")), qPrintable(image.id()));
        library.insert(image.id());
    }
    for (const NavigationPage &page : m_project.navigationPages()) {
        // Pages without clipart are skipped; a page that names clipart must find it in the
        // library.
        if (page.clipartId())
            QVERIFY2(library.contains(*page.clipartId()), qPrintable(page.id()));
    }
    for (const SmartObject &object : m_project.smartObjects()) {
        // Each of the four optional image references of an object must name a library image when
        // set, and so must each feedback state's image.
        for (const auto &id : {object.customImageId(), object.onImageId(), object.offImageId(), object.dimImageId()}) {
            if (id)
                QVERIFY2(library.contains(*id), qPrintable(object.id() + u' ' + *id));
        }
        for (const FeedbackState &state : object.feedbackStates()) {
            if (state.imageId())
                QVERIFY2(library.contains(*state.imageId()), qPrintable(object.id()));
        }
    }
}

void TestDemoAssets::cameraStillLoads()
{
    // Read from the same resource bundle as the demo project.
    const QImage image(QStringLiteral(":/demo/camera_demo.jpg"));
    QVERIFY(!image.isNull());
    // A null image means the resource is absent or could not be decoded.
    QCOMPARE(image.size(), QSize(1280, 720));
}

QTEST_GUILESS_MAIN(TestDemoAssets)
#include "tst_demo_assets.moc"
