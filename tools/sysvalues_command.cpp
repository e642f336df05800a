/*
 * Builds the "sysvalues" sub-command, which loads a project, plain or gzip, and prints the sun,
 * prayer and calendar values a panel would compute for its site at a given instant. parseArguments
 * checks the command line and reports usage problems itself, and returns nothing so the callback
 * exits with 2. readProject and printValues throw Failure for file and project problems, which the
 * callback prints after the project path with exit code 1. Output is one key and value per line,
 * tab-separated and sorted by key.
 */
#include "sysvalues_command.h"

#include "models/project_config.h"
#include "services/calculator/system_values_calculator.h"
#include "services/platform/gzip.h"

#include <QFile>

#include <algorithm>

namespace tamsorel::cli {

namespace {

constexpr const char *kUsage = "Usage: tamsorel-cli sysvalues PROJECT [--at ISO-8601-INSTANT]\n"
                               "  e.g. tamsorel-cli sysvalues site.json --at 2026-06-21T12:00:00Z\n";

struct Failure {
    QString message;
};

struct Options {
    QString projectPath;
    QDateTime at;
};

// An instant needs its offset: a bare local time would mean a different
// instant on every installer's computer.
std::optional<QDateTime> parseInstant(const QString &text)
{
    // Text without a Z or ±hh:mm suffix parses as local time and is refused; with a suffix, the
    // result is in UTC or at a fixed offset.
    QDateTime instant = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!instant.isValid() || instant.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    return instant;
}

std::optional<Options> parseArguments(const QStringList &arguments, QTextStream &err)
{
    Options options;
    std::optional<QDateTime> at;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--at")) {
            // A missing value is a usage error, and so is a second --at; a later --at does not
            // replace an earlier one.
            if (i + 1 >= arguments.size() || at) {
                err << kUsage;
                return std::nullopt;
            }
            at = parseInstant(arguments[++i]);
            if (!at) {
                err << "--at needs an ISO-8601 instant with its offset, such as 2026-06-21T12:00:00Z or "
                       "2026-06-21T16:00:00+04:00; got \""
                    << arguments[i] << "\"\n";
                return std::nullopt;
            }
        } else if (options.projectPath.isEmpty() && !argument.startsWith(QLatin1String("--"))) {
            options.projectPath = argument;
        } else {
            err << kUsage;
            return std::nullopt;
        }
    }
    if (options.projectPath.isEmpty()) {
        err << kUsage;
        return std::nullopt;
    }
    // Without --at, the values are computed for the current instant in UTC.
    options.at = at ? *at : QDateTime::currentDateTimeUtc();
    return options;
}

ProjectConfig readProject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{QStringLiteral("cannot open the file: %1").arg(file.errorString())};
    // The limit applies here to the file as stored and again in gunzip to the expanded bytes, so a
    // small gzip file cannot expand past the same limit.
    if (file.size() > ProjectConfig::maxDocumentBytes)
        throw Failure{QStringLiteral("the file is too large")};
    QByteArray bytes = file.readAll();
    try {
        if (isGzip(bytes))
            bytes = gunzip(bytes, ProjectConfig::maxDocumentBytes);
        return ProjectConfig::fromJsonBytes(bytes);
    } catch (const GzipError &error) {
        throw Failure{QStringLiteral("cannot decompress the file: %1").arg(QString::fromUtf8(error.what()))};
    } catch (const ProjectFormatError &error) {
        throw Failure{error.message()};
    }
}

int printValues(const Options &options, QTextStream &out, QTextStream &err)
{
    const ProjectConfig project = readProject(options.projectPath);
    // The sun's position takes its day from the panel's clock: a panel at
    // the site runs on the site's zone, whatever zone this computer has.
    const SiteTimeZone siteZone = SiteTimeZone::forSite(project.sunTimes());
    // A site with no usable zone falls back to this computer's zone; that is the case the note
    // below reports.
    const SystemValuesCalculator calculator(project.sunTimes(), siteZone.zone().value_or(QTimeZone::systemTimeZone()));
    if (!calculator.hasCoordinates()) {
        err << options.projectPath
            << ": the project's site has no usable coordinates (latitude -90..90 and longitude -180..180 under "
               "\"serverGateway\", or under \"systemFunctions\" / \"sun-times-events\" when its "
               "\"useProjectLocation\" is false); a panel computes no sun, prayer or calendar values for it\n";
        return 1;
    }
    // The note is informational only: the values are still printed and the exit code stays 0.
    if (calculator.siteZone().kind() == SiteTimeZone::Kind::Device) {
        const QString zone = project.sunTimes().timezone().value_or(QString()).trimmed();
        err << "note: " << (zone.isEmpty() ? QStringLiteral("the site has no time zone")
                                           : QStringLiteral("the site's time zone \"%1\" names no zone").arg(zone))
            << "; this computer's UTC offset stands in, as a panel's own would\n";
    }
    const SystemValueMap values = calculator.compute(options.at);
    QStringList keys = values.keys();
    // Keys are sorted so the output order is the same on every run and can be compared line by
    // line.
    std::sort(keys.begin(), keys.end());
    for (const QString &key : std::as_const(keys))
        out << key << '\t' << values.value(key).toString() << '\n';
    return 0;
}

} // namespace

Command sysvaluesCommand()
{
    return {
        QStringLiteral("sysvalues"),
        QStringLiteral("PROJECT [--at INSTANT]"),
        QStringLiteral("print the sun, prayer and calendar values a panel computes for the project's site"),
        [](const QStringList &arguments, QTextStream &out, QTextStream &err) {
            const std::optional<Options> options = parseArguments(arguments, err);
            if (!options)
                return 2;
            try {
                return printValues(*options, out, err);
            } catch (const Failure &failure) {
                // Every Failure message is printed after the project path, and the exit code is
                // then 1.
                err << options->projectPath << ": " << failure.message << '\n';
            }
            return 1;
        },
    };
}

} // namespace tamsorel::cli
