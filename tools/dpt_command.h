#pragma once

#include "cli_command.h"

namespace tamsorel::cli {

// "dpt DPT PAYLOAD": what the panel makes of a bus telegram, for installers
// reading payloads off a bus monitor.
Command dptCommand();

} // namespace tamsorel::cli
