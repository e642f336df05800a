/*
 * Works out the call bar's button scale from the room it has, and what the bar shows from the
 * current call; both depend only on their arguments.
 */
#include "services/intercom/call_bar_rules.h"

#include <algorithm>

namespace tamsorel {

double callBarButtonScale(std::optional<double> availableHeight, std::optional<double> availableWidth,
    double textFactor)
{
    // At text factor 1, a height of 136 gives (136 - 4) / 66 = 2.0; an unbounded height gives
    // 1.35.
    double scale = availableHeight ? (*availableHeight - 4 * textFactor) / (66 * textFactor) : 1.35;
    if (availableWidth)
        scale = std::min(scale, (*availableWidth - 70 * textFactor) / (104 * textFactor));
    // A zero text factor (a canvas not laid out yet) gives no number at all.
    if (!(scale == scale))
        return 0.6;
    return std::clamp(scale, 0.6, 2.4);
}

CallBarState CallBarState::of(const std::optional<IntercomCall> &call, bool answering, const QString &objectLabel)
{
    CallBarState state;
    state.label = call ? call->label : objectLabel;
    const bool ringing = call && call->status == IntercomCallStatus::Ringing;
    const bool answered = call && call->status == IntercomCallStatus::Answered;
    // An ended or missed call shows the idle frame but keeps its own label.
    state.frame = ringing ? Frame::Ringing : answered ? Frame::Answered : Frame::Idle;
    state.closeEnabled = ringing || answered;
    state.answerEnabled = ringing && !answering;
    return state;
}

} // namespace tamsorel
