#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace tamsorel {

// An alarm text in red, unless there is none or it says "None".
QColor alarmColour(const std::optional<QString> &alarm);

} // namespace tamsorel
