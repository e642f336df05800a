#pragma once

#include <QString>

#include <exception>

namespace tamsorel {

// The text of any failure as the user or the log should read it: the
// user-readable message where the error carries one, else its own text.
QString errorMessage(const std::exception &error);

// What a person at the panel is told: a transport failure ("Connection
// refused", "Host unreachable") becomes a sentence; the technical text is
// for the log, through errorMessage().
QString userErrorMessage(const std::exception &error);

inline const QString kGatewayUnreachableText = QStringLiteral("The gateway could not be reached.");

} // namespace tamsorel
