/*
 * Holds one state of a state object. fromJson fills it through a field table that visits each key
 * of the entry once. A missing or null key keeps the default set below, and a present key of the
 * wrong JSON type raises ProjectFormatError naming its path.
 */
#pragma once

#include "models/json_path.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tamsorel {

// One state of a state object: the text, picture and colour it shows once
// the live value reaches `threshold`.
class FeedbackState {
public:
    // `path` is only used to build error messages and must outlive the call.
    static FeedbackState fromJson(const QJsonObject &entry, const JsonPath &path = JsonPath(u"feedbackState"));

    double threshold() const { return m_threshold; }
    const std::optional<QString> &text() const { return m_text; }
    const std::optional<QString> &imageId() const { return m_imageId; }
    const std::optional<QString> &textColor() const { return m_textColor; }
    bool flashingState() const { return m_flashingState; }
    int flashingTiming() const { return m_flashingTiming; } // milliseconds
    std::optional<double> fontSize() const { return m_fontSize; }
    bool customFont() const { return m_customFont; }
    const std::optional<QString> &fontFamily() const { return m_fontFamily; }

    bool operator==(const FeedbackState &other) const = default;

private:
    double m_threshold = 0;
    std::optional<QString> m_text;
    std::optional<QString> m_imageId;
    std::optional<QString> m_textColor;
    bool m_flashingState = false;
    // 500 ms unless the entry sets flashingTiming; a real given there is truncated toward zero.
    int m_flashingTiming = 500;
    std::optional<double> m_fontSize;
    bool m_customFont = false;
    std::optional<QString> m_fontFamily;
};

} // namespace tamsorel
