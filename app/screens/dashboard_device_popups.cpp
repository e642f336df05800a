#include "dashboard_device_popups.h"

namespace tamsorel {

void DashboardDevicePopups::open(const PopupRequest &request, ObjectActionHost &host)
{
    Q_UNUSED(request);
    host.showMessage(kNotYetText);
}

} // namespace tamsorel
