#include "bezel_led.h"

namespace tamsorel {

BezelLed &BezelLed::instance()
{
    static BezelLed led;
    return led;
}

QCoro::Task<> BezelLed::applySaved()
{
    // Nothing to restore without a backend.
    co_return;
}

} // namespace tamsorel
