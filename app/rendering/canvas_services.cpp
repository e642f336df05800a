#include "rendering/canvas_services.h"

#include "rendering/clipart_resolver.h"
#include "services/live/system_values.h"
#include "services/platform/clock.h"

namespace tamsorel {

CanvasServices CanvasServices::completed(CanvasServices services)
{
    if (!services.systemValues)
        services.systemValues = std::make_shared<SystemValues>();
    if (!services.clock)
        services.clock = Clock::system();
    if (!services.clipart)
        services.clipart = std::make_shared<const ClipartResolver>();
    return services;
}

} // namespace tamsorel
