#pragma once

#include "cli_command.h"

namespace tamsorel::cli {

// "sysvalues PROJECT [--at INSTANT]": the values a panel computes for the
// project's site at an instant, one "key<TAB>text" line per key, sorted.
Command sysvaluesCommand();

} // namespace tamsorel::cli
