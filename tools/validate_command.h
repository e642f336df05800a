#pragma once

#include "cli_command.h"

namespace tamsorel::cli {

// "validate FILE": reads a project document (plain or gzip-compressed JSON)
// the way the panel does, and prints what the panel would show, or why the
// panel would refuse it.
Command validateCommand();

} // namespace tamsorel::cli
