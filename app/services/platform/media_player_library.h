#pragma once

namespace tamsorel {

// Prepares the process for the camera player library before any player
// exists. libmpv refuses to create a player unless numbers are formatted
// the "C" way, which a desktop locale would otherwise change.
class MediaPlayerLibrary {
public:
    static void initialize();
    static bool isInitialized();
};

} // namespace tamsorel
