#pragma once

#include <QString>

#include <exception>

namespace tamsorel {

// The text of any failure as the user or the log should read it: the
// user-readable message where the error carries one, else its own text.
QString errorMessage(const std::exception &error);

} // namespace tamsorel
