#include "plugin_registrant.h"

#include "local_call_audio_plugin.h"
#include "services/platform/platform_channels.h"

namespace tamsorel {

void registerHostPlugins(ChannelRegistry &registry)
{
    // The Qt platform facilities (audio, network state, web view, media) are
    // linked into the app itself, so the host's own plug-ins are the only
    // ones registered here. Each lives as long as the registry.
    new LocalCallAudioPlugin(registry, &registry);
}

} // namespace tamsorel
