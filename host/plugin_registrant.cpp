#include "plugin_registrant.h"

#include "display_light_plugin.h"
#include "local_call_audio_plugin.h"
#include "sysfs_display_light.h"

#include "services/platform/platform_channels.h"

#include <memory>

namespace tamsorel {

void registerHostPlugins(ChannelRegistry &registry)
{
    // The Qt platform facilities (audio, network state, web view, media) are
    // linked into the app itself, so the host's own plug-ins are the only
    // ones registered here. Each lives as long as the registry.
    new LocalCallAudioPlugin(registry, &registry);
    registerDisplayLightPlugin(registry, std::make_shared<SysfsDisplayLight>());
}

} // namespace tamsorel
