#pragma once

namespace tamsorel {
class ChannelRegistry;

// Registers the host's platform plug-ins on the application's channels.
void registerHostPlugins(ChannelRegistry &registry);
} // namespace tamsorel
