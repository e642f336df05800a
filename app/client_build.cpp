/*
 * Turns a version and an optional build number into one label; the process-wide label is built
 * once from build-time macros.
 */
#include "client_build.h"

namespace tamsorel {

QString formatBuildLabel(const QString &version, const QString &buildNumber)
{
    // With no version the label is "unknown", even when a build number is set.
    if (version.isEmpty())
        return QStringLiteral("unknown");
    if (buildNumber.isEmpty())
        return version;
    return QStringLiteral("%1 (%2)").arg(version, buildNumber);
}

QString clientBuildLabel()
{
    static const QString label =
        formatBuildLabel(QStringLiteral(TAMSOREL_VERSION), QStringLiteral(TAMSOREL_BUILD_NUMBER));
    return label;
}

} // namespace tamsorel
