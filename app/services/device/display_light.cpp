#include "display_light.h"

#include "services/platform/platform_channels.h"

namespace tamsorel {

DisplayLight::DisplayLight(ChannelRegistry &channels)
    : m_channels(&channels)
{
}

DisplayLight &DisplayLight::instance()
{
    // The host installs its channels before anything asks for the light.
    static DisplayLight light(hostChannels());
    return light;
}

QCoro::Task<> DisplayLight::applySaved()
{
    // Nothing to restore without a backend.
    co_return;
}

} // namespace tamsorel
