#include "models/feedback_state.h"

#include "models/json_field_table.h"

namespace tamsorel {

FeedbackState FeedbackState::fromJson(const QJsonObject &entry, const JsonPath &path)
{
    using json::field;
    // A state object can carry many states; reading walks each entry once.
    static const json::FieldTable<FeedbackState> table = {
        // "id" and "name" only help the configurator; checked, not kept.
        json::checkedTextKey<FeedbackState>("id"),
        json::checkedTextKey<FeedbackState>("name"),
        field<&FeedbackState::m_threshold>("threshold"),
        field<&FeedbackState::m_text>("text"),
        field<&FeedbackState::m_imageId>("imageId"),
        field<&FeedbackState::m_textColor>("textColor"),
        field<&FeedbackState::m_flashingState>("flashingState"),
        field<&FeedbackState::m_flashingTiming>("flashingTiming"),
        field<&FeedbackState::m_fontSize>("fontSize"),
        field<&FeedbackState::m_customFont>("customFont"),
        field<&FeedbackState::m_fontFamily>("fontFamily"),
    };
    FeedbackState state;
    table.read(entry, state, path);
    return state;
}

} // namespace tamsorel
