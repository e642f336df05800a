#pragma once

#include "services/object_actions_host.h"

namespace tamsorel {

// The one place where a tapped device's control dialog is opened. The
// dialogs themselves come later; until then the user is told so.
class DashboardDevicePopups {
public:
    static inline const QString kNotYetText = QStringLiteral("This control opens in a later version.");
    static void open(const PopupRequest &request, ObjectActionHost &host);
};

} // namespace tamsorel
