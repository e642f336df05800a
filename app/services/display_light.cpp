#include "display_light.h"

namespace tamsorel {

DisplayLight &DisplayLight::instance()
{
    static DisplayLight light;
    return light;
}

QCoro::Task<> DisplayLight::applySaved()
{
    // Nothing to restore without a backend.
    co_return;
}

} // namespace tamsorel
