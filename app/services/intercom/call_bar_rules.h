#pragma once

#include "services/intercom/call_manager.h"

#include <QString>

#include <optional>

namespace tamsorel {

// The scale of the call bar's round buttons for the room inside the bar's
// padding (none where that side is unbounded) at the canvas text factor:
// the buttons are drawn at this scale times the text factor.
double callBarButtonScale(std::optional<double> availableHeight, std::optional<double> availableWidth,
    double textFactor);

// What the call bar shows for the call manager's current call.
struct CallBarState {
    enum class Frame { Idle, Ringing, Answered };

    Frame frame = Frame::Idle;
    QString label;
    bool closeEnabled = false;
    bool answerEnabled = false;

    bool operator==(const CallBarState &) const = default;

    // `objectLabel` stands in while there is no call.
    static CallBarState of(const std::optional<IntercomCall> &call, bool answering, const QString &objectLabel);
};

} // namespace tamsorel
