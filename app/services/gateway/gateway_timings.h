#pragma once

#include <chrono>

namespace tamsorel {

// Every wait of the gateway client in one place, so tests can shorten them.
struct GatewayTimings {
    using ms = std::chrono::milliseconds;

    ms loginTimeout{std::chrono::seconds(10)};
    // A local gateway answers fast or not at all; auto mode moves on sooner.
    ms localCandidateLoginTimeout{std::chrono::seconds(4)};
    ms renewTimeout{std::chrono::seconds(10)};
    ms sessionCheckTimeout{std::chrono::seconds(5)};
    ms localResumeCheckTimeout{std::chrono::seconds(3)};
    ms cloudResumeCheckTimeout{std::chrono::seconds(5)};
    ms currentUserTimeout{std::chrono::seconds(10)};
    ms connectivityTimeout{std::chrono::seconds(1)};
    ms projectHeadersTimeout{std::chrono::seconds(60)};
    ms projectChunkTimeout{std::chrono::seconds(30)};
};

} // namespace tamsorel
