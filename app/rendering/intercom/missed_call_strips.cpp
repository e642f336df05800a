#include "rendering/intercom/missed_call_strips.h"

#include "rendering/canvas_services.h"
#include "rendering/intercom/intercom_capture_strip.h"

namespace tamsorel {

QWidget *createMissedCallStrip(const QStringList &gatewayIds, const CanvasServices &services)
{
    // The installer's page renderer has no gateway to read captures from.
    if (!services.client)
        return nullptr;
    return new IntercomCaptureStrip(services.client, gatewayIds, services.showDialog);
}

} // namespace tamsorel
