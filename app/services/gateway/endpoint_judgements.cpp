/*
 * Implements the endpoint judgement rules on top of three small readers of an answer: whether the
 * status is a refusal, whether "success" is true, and the first non-blank text under the given
 * keys. Each judge either returns or throws. Irrigation commands and media tokens share
 * judgeRequestWithResult; the other judges differ in which statuses count as success and in
 * whether 403 means a lost session.
 */
#include "services/gateway/endpoint_judgements.h"

#include "models/answer_reading.h"
#include "services/gateway/gateway_errors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <initializer_list>
#include <optional>

namespace tamsorel {

using namespace Qt::Literals::StringLiterals;

namespace {

bool isSessionRefusal(int status)
{
    return status == 401 || status == 403;
}

bool reportsSuccess(const QJsonObject &answer)
{
    // Only a JSON boolean true counts; "true" as text or the number 1 does not.
    return answer.value("success"_L1) == QJsonValue(true);
}

// The first of `keys` that holds a non-blank text. A blank or non-text "error"
// would leave the user with an empty notice, so it counts as no text at all.
std::optional<QString> gatewayText(const QJsonObject &answer, std::initializer_list<QLatin1StringView> keys)
{
    for (const QLatin1StringView key : keys) {
        const QJsonValue value = answer.value(key);
        if (value.isString() && !value.toString().trimmed().isEmpty())
            return value.toString();
    }
    return std::nullopt;
}

QString withStatus(const QString &operationText, int status)
{
    // Gives, for example, "Gate command failed (403).".
    return QStringLiteral("%1 (%2).").arg(operationText).arg(status);
}

// What the irrigation and media judgements share; `success` is the answer's
// own verdict on top of the 2xx status.
QJsonObject judgeRequestWithResult(int status, const QJsonObject &answer, bool success,
                                   std::initializer_list<QLatin1StringView> failureKeys, const QString &fixedText)
{
    // Success is checked first, so a 2xx answer whose verdict is false skips the refusal branch
    // and ends in the generic failure.
    if (status >= 200 && status <= 299 && success)
        return answer;
    if (isSessionRefusal(status)) {
        // Only "error" is consulted for a refusal, even when `failureKeys` also lists "detail".
        if (const std::optional<QString> text = gatewayText(answer, {"error"_L1}))
            throw GatewayAuthException(*text);
        throw GatewayAuthException();
    }
    throw GatewayException(gatewayText(answer, failureKeys).value_or(fixedText));
}

} // namespace

void judgeGenericCommand(int status, const QJsonObject &answer, const QString &operationText)
{
    if (status == 401)
        throw GatewayAuthException();
    // Any status under 400 counts, 3xx included, as long as "success" is true. A 403 falls through
    // to an ordinary failure.
    if (status < 400 && reportsSuccess(answer))
        return;
    throw GatewayException(gatewayText(answer, {"error"_L1}).value_or(withStatus(operationText, status)));
}

void judgeEquipmentCommand(int status, const QJsonObject &answer, const QString &fixedText)
{
    // A 204, or any 2xx other than 200, fails here even when "success" is true.
    if (status == 200 && reportsSuccess(answer))
        return;
    if (isSessionRefusal(status))
        throw GatewayAuthException();
    throw GatewayException(gatewayText(answer, {"error"_L1}).value_or(fixedText));
}

QJsonObject judgeIrrigationCommand(int status, const QJsonObject &answer, const QString &fixedText)
{
    return judgeRequestWithResult(status, answer, reportsSuccess(answer), {"error"_L1}, fixedText);
}

QJsonObject judgeMediaToken(int status, const QJsonObject &answer, const QString &fixedText)
{
    // A token that is missing or not text turns even a 2xx answer with "success" true into a
    // failure. It is thrown with fixedText unless "error" or "detail" supplies text.
    const bool success = reportsSuccess(answer) && answer.value("token"_L1).isString();
    return judgeRequestWithResult(status, answer, success, {"error"_L1, "detail"_L1}, fixedText);
}

void judgeStatusRead(int status, const QString &operationText)
{
    if (status == 200)
        return;
    if (isSessionRefusal(status))
        throw GatewayAuthException();
    throw GatewayException(withStatus(operationText, status));
}

QJsonObject judgeRawRead(int status, const QJsonObject &answer)
{
    // Any other status, 500 included, returns the answer unjudged.
    if (isSessionRefusal(status))
        throw GatewayAuthException();
    return answer;
}

NetworkStatus judgeNetworkStatus(int status, const QJsonObject &answer)
{
    if (isSessionRefusal(status))
        throw GatewayAuthException();
    // A 404 is not an error here; every other status, 500 included, is decoded as it came.
    if (status == 404)
        return NetworkStatus::notInstalled();
    return NetworkStatus::fromJson(answer);
}

QList<NetworkEvent> judgeNetworkEvents(int status, const QJsonObject &answer)
{
    if (isSessionRefusal(status))
        throw GatewayAuthException();
    if (status == 404)
        return {};
    return answer::records<NetworkEvent>(answer, "events"_L1);
}

QList<QJsonObject> eventActionEntries(const QJsonObject &answer)
{
    QList<QJsonObject> entries;
    // A missing or non-array "actions" reads as an empty array, which gives no entries.
    const QJsonArray actions = answer.value("actions"_L1).toArray();
    for (const QJsonValue &action : actions) {
        if (action.isObject())
            entries.append(action.toObject());
    }
    return entries;
}

QJsonObject equipmentCommandStatus(const QJsonObject &answer)
{
    // A missing "status" gives an empty object.
    return answer::object(answer, "status"_L1).value_or(QJsonObject());
}

} // namespace tamsorel
