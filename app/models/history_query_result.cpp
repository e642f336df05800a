/*
 * Reads a history answer. The echoed request keys are only type-checked, while name, unit and
 * range fall back to empty text or 0. Each entry of samples becomes a HistorySample.
 */
#include "models/history_query_result.h"

#include "models/answer_reading.h"

namespace tamsorel {

using namespace Qt::Literals::StringLiterals;

HistorySample HistorySample::fromJson(const QJsonObject &json)
{
    HistorySample sample;
    // A sample without t or v keeps 0 there rather than being dropped.
    sample.m_t = answer::wholeNumber<qint64>(json, "t"_L1).value_or(0);
    sample.m_v = answer::number(json, "v"_L1).value_or(0);
    return sample;
}

HistoryQueryResult HistoryQueryResult::fromJson(const QJsonObject &json)
{
    using namespace answer;
    checkText(json, "channelId"_L1);
    checkText(json, "range"_L1);
    checkText(json, "date"_L1);
    HistoryQueryResult result;
    result.m_name = text(json, "name"_L1).value_or(QString());
    result.m_unit = text(json, "unit"_L1).value_or(QString());
    result.m_rangeStart = wholeNumber<qint64>(json, "rangeStart"_L1).value_or(0);
    result.m_rangeEnd = wholeNumber<qint64>(json, "rangeEnd"_L1).value_or(0);
    result.m_samples = records<HistorySample>(json, "samples"_L1);
    return result;
}

} // namespace tamsorel
