#pragma once

#include <memory>

namespace tamsorel {

class ChannelRegistry;
class SysfsDisplayLight;

// The display-light channels on a Linux panel: "tamsorel/display_light"
// answers "isAvailable" (a sensor and a backlight are both there) and
// "setBrightness"; "tamsorel/display_light/lux" sends a reading a second
// while someone listens.
void registerDisplayLightPlugin(ChannelRegistry &registry, std::shared_ptr<SysfsDisplayLight> light);

} // namespace tamsorel
