/*
 * Provides typed reads over any key-value backend, plus a QSettings backend that writes each
 * change through to storage at once.
 */
#include "preference_store.h"

namespace tamsorel {

std::optional<QString> PreferenceStore::string(const QString &key) const
{
    const QVariant stored = value(key);
    // Only a value already held as a string counts; a number is not turned into text.
    if (!stored.isValid() || stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return stored.toString();
}

std::optional<bool> PreferenceStore::boolean(const QString &key) const
{
    const QVariant stored = value(key);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    // Settings files keep every value as text.
    if (stored.typeId() == QMetaType::QString) {
        // Only the exact lower-case words match; "1", "True" or "yes" read as nothing.
        if (stored.toString() == QLatin1String("true"))
            return true;
        if (stored.toString() == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

std::optional<qint64> PreferenceStore::integer(const QString &key) const
{
    const QVariant stored = value(key);
    // A bool is refused even though QVariant would convert it to 0 or 1; a string such as "42"
    // converts through toLongLong, while "4.2" or "x" fails and reads as nothing.
    if (!stored.isValid() || stored.typeId() == QMetaType::Bool)
        return std::nullopt;
    bool ok = false;
    const qint64 number = stored.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

SettingsPreferenceStore::SettingsPreferenceStore() = default;

SettingsPreferenceStore::SettingsPreferenceStore(const QString &iniFile) : m_settings(iniFile, QSettings::IniFormat) {}

QVariant SettingsPreferenceStore::value(const QString &key) const
{
    return m_settings.value(key);
}

void SettingsPreferenceStore::setValue(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
    // Syncing after every write and removal puts each change into storage before the call returns,
    // at the cost of one file write per key.
    m_settings.sync();
}

void SettingsPreferenceStore::remove(const QString &key)
{
    m_settings.remove(key);
    m_settings.sync();
}

} // namespace tamsorel
