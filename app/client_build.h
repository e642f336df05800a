#pragma once

#include <QString>

namespace tamsorel {

// "1.0.17 (30)": the version and, when there is one, the build number.
// Computed once per process; later calls get the same text.
QString clientBuildLabel();

// The rule behind the label, for any version and build number.
QString formatBuildLabel(const QString &version, const QString &buildNumber);

} // namespace tamsorel
