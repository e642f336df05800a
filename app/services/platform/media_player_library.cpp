/*
 * Forces the C numeric locale for the player library and records that this has happened.
 */
#include "media_player_library.h"

#include <clocale>

namespace tamsorel {

namespace {
bool initialized = false;
}

void MediaPlayerLibrary::initialize()
{
    std::setlocale(LC_NUMERIC, "C");
    initialized = true;
}

bool MediaPlayerLibrary::isInitialized()
{
    return initialized;
}

} // namespace tamsorel
