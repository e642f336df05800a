#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <optional>

namespace tamsorel {

// The plain key-value store for settings that are not secret (connection
// settings, device id, user names, the signed-in user's profile).
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // An invalid QVariant when the key is absent.
    virtual QVariant value(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;

    // Typed reads; nothing when the key is absent or holds another type.
    std::optional<QString> string(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    std::optional<qint64> integer(const QString &key) const;
};

// PreferenceStore on QSettings (the platform's native location for the
// application, or a file of its own).
class SettingsPreferenceStore final : public PreferenceStore {
public:
    SettingsPreferenceStore();
    explicit SettingsPreferenceStore(const QString &iniFile);

    QVariant value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;

private:
    QSettings m_settings;
};

} // namespace tamsorel
