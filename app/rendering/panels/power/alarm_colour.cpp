/*
 * Gives red for any real alarm text, and an invalid default QColor for none or "None".
 */
#include "rendering/panels/power/alarm_colour.h"

#include "rendering/panels/blocks/power_panel_style.h"

namespace tamsorel {

QColor alarmColour(const std::optional<QString> &alarm)
{
    if (!alarm || *alarm == QLatin1StringView("None"))
        return {};
    return power_style::kRed;
}

} // namespace tamsorel
