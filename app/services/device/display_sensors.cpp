/*
 * Gives the single shared DisplaySensors object, created on first use.
 */
#include "services/device/display_sensors.h"

namespace tamsorel {

DisplaySensors &DisplaySensors::instance()
{
    static DisplaySensors sensors;
    return sensors;
}

} // namespace tamsorel
