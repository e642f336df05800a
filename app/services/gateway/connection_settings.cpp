/*
 * Converts connection settings between the struct, its stored JSON text and the preference store,
 * and applies the user's mode choice. Reading the optional fields is all-or-nothing: if any of
 * them has the wrong type, the defaults are returned, and their cloud URL is the first configured
 * region. load and save both go through the same text form under kConnectionSettingsKey.
 */
#include "connection_settings.h"

#include "json_text.h"
#include "services/platform/preference_store.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tamsorel {

QString modeName(ConnectionMode mode)
{
    // Anything other than Cloud maps to "local".
    return mode == ConnectionMode::Cloud ? QStringLiteral("cloud") : QStringLiteral("local");
}

QString choiceLabel(ConnectionModeChoice choice)
{
    switch (choice) {
    case ConnectionModeChoice::Local:
        return QStringLiteral("Local");
    case ConnectionModeChoice::Cloud:
        return QStringLiteral("Cloud");
    // Auto leaves the switch, so every path still ends in a return.
    case ConnectionModeChoice::Auto:
        break;
    }
    return QStringLiteral("Auto");
}

ConnectionSettings ConnectionSettings::copyWith(const Changes &changes) const
{
    ConnectionSettings copy = *this;
    // Each field not named in `changes` keeps this object's value.
    copy.mode = changes.mode.value_or(mode);
    copy.localBaseUrl = changes.localBaseUrl.value_or(localBaseUrl);
    copy.cloudBaseUrl = changes.cloudBaseUrl.value_or(cloudBaseUrl);
    copy.autoMode = changes.autoMode.value_or(autoMode);
    return copy;
}

ConnectionSettings ConnectionSettings::applyModeChoice(ConnectionModeChoice choice) const
{
    switch (choice) {
    case ConnectionModeChoice::Local:
        return copyWith({.mode = ConnectionMode::Local, .autoMode = false});
    case ConnectionModeChoice::Cloud:
        return copyWith({.mode = ConnectionMode::Cloud, .autoMode = false});
    case ConnectionModeChoice::Auto:
        break;
    }
    // Auto keeps the last resolved mode and only sets the flag, while Local and Cloud also clear
    // it.
    return copyWith({.autoMode = true});
}

ConnectionSettings ConnectionSettings::defaults(const CloudRelays &relays)
{
    ConnectionSettings settings;
    // QStringList::value gives an empty string when no regions are configured.
    settings.cloudBaseUrl = relays.defaultCloudBaseUrl();
    return settings;
}

ConnectionSettings ConnectionSettings::fromJsonText(const QString &text, const CloudRelays &relays)
{
    const ConnectionSettings fallback = defaults(relays);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return fallback;
    const QJsonObject object = document.object();

    ConnectionSettings settings = fallback;
    // A missing, non-text or unknown mode reads as Local; mode is not part of the type check
    // below.
    settings.mode = object.value(QStringLiteral("mode")).toString() == QLatin1String("cloud") ? ConnectionMode::Cloud
                                                                                             : ConnectionMode::Local;
    const QJsonValue local = object.value(QStringLiteral("localBaseUrl"));
    const QJsonValue cloud = object.value(QStringLiteral("cloudBaseUrl"));
    const QJsonValue autoMode = object.value(QStringLiteral("autoMode"));
    // An absent key passes. A key present with another type discards everything read so far, mode
    // included.
    if ((!local.isUndefined() && !local.isString()) || (!cloud.isUndefined() && !cloud.isString())
        || (!autoMode.isUndefined() && !autoMode.isBool()))
        return fallback;
    if (local.isString())
        settings.localBaseUrl = local.toString();
    // A stored retired relay address is dropped, which leaves the default cloud URL taken from
    // `fallback`.
    if (cloud.isString() && cloud.toString() != relays.retired)
        settings.cloudBaseUrl = cloud.toString();
    // A missing flag reads as false.
    settings.autoMode = autoMode.toBool(false);
    return settings;
}

QString ConnectionSettings::toJsonText() const
{
    return QString::fromUtf8(orderedJsonObject({
        {QStringLiteral("mode"), modeName(mode)},
        {QStringLiteral("localBaseUrl"), localBaseUrl},
        {QStringLiteral("cloudBaseUrl"), cloudBaseUrl},
        {QStringLiteral("autoMode"), autoMode},
    }));
}

ConnectionSettings ConnectionSettings::load(const PreferenceStore &preferences, const CloudRelays &relays)
{
    const auto stored = preferences.string(kConnectionSettingsKey);
    // No stored text gives the defaults, and stored but unreadable text does too, through
    // fromJsonText.
    return stored ? fromJsonText(*stored, relays) : defaults(relays);
}

void ConnectionSettings::save(PreferenceStore &preferences) const
{
    preferences.setValue(kConnectionSettingsKey, toJsonText());
}

} // namespace tamsorel
