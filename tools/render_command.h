#pragma once

#include "cli_command.h"

namespace tamsorel::cli {

// "render PROJECT --page NAME ... --out FILE.png": draws one page of a
// project as a panel of the given size would, so an installer can preview a
// project without a panel.
Command renderCommand();

} // namespace tamsorel::cli
