/*
 * Reads the signed-in user strictly from the gateway's "user" object. A field present with its
 * expected JSON type is taken, and a null or missing one keeps its default. Any other type aborts
 * the whole read with AppUserFormatError. The timeout is clamped on the way in, and label picks
 * the name to show.
 */
#include "app_user.h"

#include <QJsonValue>

#include <algorithm>
#include <climits>
#include <cmath>

namespace tamsorel {

namespace {
std::optional<QJsonValue> field(const QJsonObject &json, const QString &key, QJsonValue::Type type, const char *expected)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // The message names the key, for example "user.username: expected text".
    if (value.type() != type)
        throw AppUserFormatError(QStringLiteral("user.%1: expected %2").arg(key, QLatin1String(expected)));
    return value;
}
} // namespace

AppUser AppUser::fromJson(const QJsonObject &json)
{
    AppUser user;
    if (const auto v = field(json, QStringLiteral("username"), QJsonValue::String, "text"))
        user.username = v->toString();
    if (const auto v = field(json, QStringLiteral("displayName"), QJsonValue::String, "text"))
        user.displayName = v->toString();
    if (const auto v = field(json, QStringLiteral("sipExtension"), QJsonValue::String, "text"))
        user.sipExtension = v->toString();
    if (const auto v = field(json, QStringLiteral("sipPassword"), QJsonValue::String, "text"))
        user.sipPassword = v->toString();
    if (const auto v = field(json, QStringLiteral("inactivityEnabled"), QJsonValue::Bool, "true or false"))
        user.inactivityEnabled = v->toBool();
    if (const auto v = field(json, QStringLiteral("inactivityTimeoutSeconds"), QJsonValue::Double, "a number"))
        user.inactivityTimeoutSeconds = clampInactivityTimeout(v->toDouble());
    if (const auto v = field(json, QStringLiteral("inactivityPageId"), QJsonValue::String, "text"))
        user.inactivityPageId = v->toString();
    return user;
}

int AppUser::clampInactivityTimeout(double seconds)
{
    // NaN would pass through std::clamp unchanged and make the int conversion undefined, so it
    // takes the default of 60 seconds instead.
    if (std::isnan(seconds))
        return kDefaultInactivityTimeoutSeconds;
    // Clamped before the conversion: a huge number must not overflow.
    const double truncated = std::trunc(std::clamp(seconds, double(kMinInactivityTimeoutSeconds), double(INT_MAX)));
    // Examples: 2.9 gives 5, 90.7 gives 90, and 1e20 gives INT_MAX.
    return int(truncated);
}

QString AppUser::label() const
{
    // An empty display name falls back to the username, just as a missing one does.
    return displayName && !displayName->isEmpty() ? *displayName : username;
}

} // namespace tamsorel
