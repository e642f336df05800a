#pragma once

#include "cloud_relays.h"

#include <QString>

#include <optional>

namespace tamsorel {

class PreferenceStore;

enum class ConnectionMode { Local, Cloud };

// What the user picked; "auto" tries the local gateway first and falls back
// to the cloud.
enum class ConnectionModeChoice { Local, Cloud, Auto };

// "local" / "cloud": the suffix of per-mode keys and the project cache key.
QString modeName(ConnectionMode mode);
// "Local", "Cloud", "Auto".
QString choiceLabel(ConnectionModeChoice choice);

inline const QString kDefaultLocalBaseUrl = QStringLiteral("http://192.168.1.10:3127");

struct ConnectionSettings {
    ConnectionMode mode = ConnectionMode::Local;
    QString localBaseUrl = kDefaultLocalBaseUrl;
    QString cloudBaseUrl = CloudRelays::configured().defaultCloudBaseUrl();
    // The user chose "auto"; `mode` is then only the last one resolved.
    bool autoMode = false;

    // Fields left out stay as they are: copyWith({.mode = ConnectionMode::Cloud}).
    struct Changes {
        std::optional<ConnectionMode> mode = std::nullopt;
        std::optional<QString> localBaseUrl = std::nullopt;
        std::optional<QString> cloudBaseUrl = std::nullopt;
        std::optional<bool> autoMode = std::nullopt;
    };

    ConnectionSettings copyWith(const Changes &changes) const;
    ConnectionSettings applyModeChoice(ConnectionModeChoice choice) const;

    // The stored form: a JSON object with "mode", "localBaseUrl",
    // "cloudBaseUrl", "autoMode" in this order. Text that cannot be read,
    // or a field of the wrong type, gives the defaults.
    static ConnectionSettings fromJsonText(const QString &text, const CloudRelays &relays = CloudRelays::configured());
    QString toJsonText() const;

    static ConnectionSettings defaults(const CloudRelays &relays = CloudRelays::configured());
    static ConnectionSettings load(const PreferenceStore &preferences, const CloudRelays &relays = CloudRelays::configured());
    void save(PreferenceStore &preferences) const;

    bool operator==(const ConnectionSettings &) const = default;
};

inline const QString kConnectionSettingsKey = QStringLiteral("connection_settings_v1");

} // namespace tamsorel
