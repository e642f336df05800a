/*
 * Builds the "render" sub-command, which reads a project, picks one page and draws it off-screen
 * into a PNG file. parseOptions turns the arguments into RenderOptions and throws UsageError for a
 * malformed command line. render then loads the project and the optional snapshot, throwing
 * RenderError for problems with the files or the page. The page is drawn by a DashboardCanvas
 * inside a hidden widget of the requested size, or inside a popup frame for popup pages, and the
 * widget tree is painted into an image scaled by --scale.
 */
#include "render_command.h"

#include "app_resources.h"
#include "models/project_config.h"
#include "models/project_format_error.h"
#include "rendering/clipart_resolver.h"
#include "rendering/dashboard_canvas.h"
#include "rendering/panel_theme.h"
#include "rendering/panels/equipment_panel.h"
#include "rendering/panels/equipment_panels.h"
#include "rendering/popup_page_overlay.h"
#include "rendering/preview_snapshot.h"
#include "services/live/system_values.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QRegularExpression>

#include <optional>
#include <stdexcept>

namespace tamsorel::cli {

namespace {

// A problem with what the installer asked for: shown as it is, exit 1.
struct RenderError {
    QString message;
};

// A malformed command line: shown with the usage, exit 2.
struct UsageError {
    QString message;
};

// Size and scale hold the defaults used when their options are absent. The three paths stay empty
// until set, and parseOptions refuses a missing project, page or output path.
struct RenderOptions {
    QString projectPath;
    QString page;
    QSize size{1920, 1080};
    double scale = 1;
    QString valuesPath;
    QString outPath;
};

const char kUsage[] = "Usage: tamsorel-cli render PROJECT --page NAME [--size 1920x1080] [--scale 1]\n"
                      "                           [--values SNAPSHOT.json] --out FILE.png\n"
                      "  NAME is a page's name or id; SNAPSHOT.json has the gateway's snapshot shape\n"
                      "  ({\"knxValues\": {...}, \"systemValues\": [...]}).\n";

RenderOptions parseOptions(const QStringList &arguments)
{
    RenderOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Returns the argument after the option and advances i past it, so the loop does not take
        // the value for a positional argument. An option at the end of the list has no value and
        // is a usage error.
        const auto value = [&]() -> QString {
            if (i + 1 >= arguments.size())
                throw UsageError{argument + QStringLiteral(" needs a value")};
            return arguments.at(++i);
        };
        if (argument == QStringLiteral("--page")) {
            options.page = value();
        } else if (argument == QStringLiteral("--size")) {
            const QString text = value();
            // One to five digits on each side, as in "1920x1080". Zero on either side is refused,
            // and the 16384-pixel cap below bounds the rest.
            static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
            const auto match = pattern.match(text);
            if (!match.hasMatch() || match.captured(1).toInt() == 0 || match.captured(2).toInt() == 0)
                throw UsageError{QStringLiteral("--size must be WIDTHxHEIGHT in pixels, e.g. 1920x1080")};
            options.size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
        } else if (argument == QStringLiteral("--scale")) {
            bool ok = false;
            options.scale = value().toDouble(&ok);
            // Written as a negated range test so that NaN, which fails every comparison, is
            // refused too.
            if (!ok || !(options.scale >= 0.25 && options.scale <= 4))
                throw UsageError{QStringLiteral("--scale must be a number from 0.25 to 4")};
        } else if (argument == QStringLiteral("--values")) {
            options.valuesPath = value();
        } else if (argument == QStringLiteral("--out")) {
            options.outPath = value();
        } else if (argument.startsWith(QStringLiteral("--"))) {
            throw UsageError{QStringLiteral("unknown option ") + argument};
        } else if (options.projectPath.isEmpty()) {
            options.projectPath = argument;
        } else {
            throw UsageError{QStringLiteral("more than one project given")};
        }
    }
    if (options.projectPath.isEmpty() || options.page.isEmpty() || options.outPath.isEmpty())
        throw UsageError{QStringLiteral("PROJECT, --page and --out are required")};
    // The image is at most 16384 pixels on a side, what PNG tools handle well.
    const QSizeF pixels = QSizeF(options.size) * options.scale;
    // For example, 1920x1080 at scale 4 gives 7680x4320 and passes, while 10000x5000 at scale 2
    // gives 20000 wide and is refused.
    if (pixels.width() > 16384 || pixels.height() > 16384)
        throw UsageError{QStringLiteral("--size times --scale must stay within 16384 pixels")};
    return options;
}

QByteArray readFile(const QString &path, const char *what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RenderError{QStringLiteral("cannot open the %1 %2: %3").arg(QLatin1String(what), path, file.errorString())};
    // The size is checked before reading, so an oversized file is refused without being loaded;
    // `what` names the kind of file in messages.
    if (file.size() > ProjectConfig::maxDocumentBytes)
        throw RenderError{QStringLiteral("the %1 %2 is too large").arg(QLatin1String(what), path)};
    return file.readAll();
}

const NavigationPage *findPage(const ProjectConfig &project, const QString &nameOrId)
{
    // Ids are searched before names, so a page whose id equals the argument wins over another page
    // that has that text as its name.
    for (const NavigationPage &page : project.navigationPages()) {
        if (page.id() == nameOrId)
            return &page;
    }
    for (const NavigationPage &page : project.navigationPages()) {
        if (page.name() == nameOrId)
            return &page;
    }
    return nullptr;
}

// The page whose display profile and orientation decide the design size:
// the top-level page of a sub-page, the parent of a popup page.
const NavigationPage &layoutPageOf(const ProjectConfig &project, const NavigationPage &page)
{
    const NavigationPage *current = &page;
    // Bounded, so a project whose pages name each other as parents still renders.
    for (qsizetype step = 0; step < project.navigationPages().size(); ++step) {
        const auto parentId = current->parentPageId();
        if (!parentId || parentId->isEmpty())
            break;
        const NavigationPage *parent = nullptr;
        for (const NavigationPage &candidate : project.navigationPages()) {
            // If several pages share the id, the last one found becomes the parent.
            if (candidate.id() == *parentId)
                parent = &candidate;
        }
        if (!parent)
            break;
        current = parent;
    }
    return *current;
}

QStringList pageNames(const ProjectConfig &project)
{
    QStringList names;
    for (const NavigationPage &page : project.navigationPages())
        names.append(QStringLiteral("%1 [%2]").arg(page.name(), page.id()));
    return names;
}

int render(const RenderOptions &options, QTextStream &out)
{
    ProjectConfig project;
    try {
        project = ProjectConfig::fromJsonBytes(readFile(options.projectPath, "project"));
    } catch (const ProjectFormatError &error) {
        throw RenderError{QStringLiteral("the project cannot be read: ") + error.message()};
    }
    const NavigationPage *found = findPage(project, options.page);
    if (!found) {
        const QStringList names = pageNames(project);
        throw RenderError{QStringLiteral("Unknown page \"%1\". The project's pages: %2")
                              .arg(options.page, names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", ")))};
    }
    // Copied so the snapshot values can be applied to it; layoutPage refers to this copy itself
    // when the page has no parent.
    NavigationPage page = *found;
    const NavigationPage &layoutPage = layoutPageOf(project, page);

    SystemValueMap systemValues;
    if (!options.valuesPath.isEmpty()) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(readFile(options.valuesPath, "snapshot"), &parseError);
        // isObject is false both for unparsable text and for valid JSON that is not an object, so
        // both become this one error.
        if (!document.isObject())
            throw RenderError{QStringLiteral("the snapshot is not a JSON object: ") + parseError.errorString()};
        try {
            const PreviewSnapshot snapshot = PreviewSnapshot::fromJson(document.object());
            page = snapshot.applyTo(page);
            systemValues = snapshot.systemValues;
        } catch (const std::invalid_argument &error) {
            throw RenderError{QStringLiteral("the snapshot cannot be used: ") + QString::fromUtf8(error.what())};
        }
    }

    // Reached only once the project, page and snapshot have been accepted, so bad input fails
    // before any widget is built.
    initAppResources();
    // The page area: the theme's background with the canvas on it; a popup
    // page in its popup frame.
    QWidget screen;
    // Keeps the hidden top-level widget from appearing, even on a platform with a real display.
    screen.setAttribute(Qt::WA_DontShowOnScreen);
    screen.resize(options.size);
    const PanelTheme theme = PanelTheme::forPanel(page);
    PanelThemeScope::set(&screen, theme);
    auto resolver = std::make_shared<ClipartResolver>(project.clipartLibrary());
    CanvasServices services;
    services.clipart = resolver;
    services.systemValues = std::make_shared<SystemValues>();
    services.systemValues->set(systemValues);
    // Created without a parent, then placed either in the popup overlay or directly on screen.
    auto *canvas = new DashboardCanvas(services, CanvasCallbacks{});
    canvas->setPanelFactory(&createEquipmentPanel);
    if (page.isPopup()) {
        new PopupPageOverlay(page.name(), page.popupSizePercent(), [] { }, canvas, &screen);
    } else {
        // Parented to screen, which deletes it when render returns.
        canvas->setParent(&screen);
        canvas->setGeometry(screen.rect());
    }
    // The design size comes from the layout page, so a sub-page or popup takes its top-level or
    // parent page's display profile and orientation.
    canvas->setPage(page, layoutPage.displayProfile(), layoutPage.orientation());

    // The image holds size × scale physical pixels: 1920x1080 at 1.5 gives 2880x1620. The device
    // pixel ratio lets the widgets paint in their logical 1920x1080 coordinates.
    QImage image((QSizeF(options.size) * options.scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(options.scale);
    // Only DrawChildren is passed to render, so screen's own background is not painted, and this
    // fill supplies the theme background instead.
    image.fill(theme.background);
    screen.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    if (!image.save(options.outPath, "PNG"))
        throw RenderError{QStringLiteral("cannot write the image to ") + options.outPath};
    out << "Rendered \"" << page.name() << "\" (" << page.objects().size() << " objects) at "
        << options.size.width() << "x" << options.size.height() << " to " << options.outPath << '\n';
    return 0;
}

} // namespace

Command renderCommand()
{
    return {
        QStringLiteral("render"),
        QStringLiteral("PROJECT --page NAME [--size WxH] [--scale S] [--values SNAPSHOT.json] --out FILE.png"),
        QStringLiteral("draw one page of a project to a PNG image, as a panel shows it"),
        [](const QStringList &arguments, QTextStream &out, QTextStream &err) {
            // Drawing widgets needs a QApplication, so a host with only a core application ends
            // here with exit code 1.
            if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
                err << "render: this build of the tool cannot draw (no widget application)\n";
                return 1;
            }
            try {
                return render(parseOptions(arguments), out);
            } catch (const UsageError &error) {
                err << "render: " << error.message << '\n' << kUsage;
                return 2;
            } catch (const RenderError &error) {
                err << "render: " << error.message << '\n';
                return 1;
            }
        },
    };
}

} // namespace tamsorel::cli
