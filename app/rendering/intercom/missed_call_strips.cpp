#include "rendering/intercom/missed_call_strips.h"

namespace tamsorel {

QWidget *createMissedCallStrip(const QStringList &gatewayIds, const CanvasServices &services)
{
    // The captures come with the intercom; until then a page shows no strip.
    Q_UNUSED(gatewayIds);
    Q_UNUSED(services);
    return nullptr;
}

} // namespace tamsorel
