#pragma once

#include "models/navigation_page.h"
#include "services/live/system_values.h"

#include <QJsonObject>

namespace tamsorel {

// Values of a gateway snapshot file ("knxValues" / "systemValues"), applied
// for a preview of a page without a gateway. This is a plain reading of one
// snapshot: no timestamps, telegrams or pending writes, which only matter
// to the live value store of a running dashboard.
struct PreviewSnapshot {
    QJsonObject knxValues; // group address → {"value": ..., "timestamp": ...}
    SystemValueMap systemValues;

    // Raises std::invalid_argument when a present key has the wrong shape.
    static PreviewSnapshot fromJson(const QJsonObject &snapshot);

    // The page with every object that follows a value found here replaced
    // by its live copy.
    NavigationPage applyTo(const NavigationPage &page) const;
};

} // namespace tamsorel
