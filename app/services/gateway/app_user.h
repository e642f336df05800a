#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tamsorel {

// A "user" object whose field has the wrong type.
class AppUserFormatError : public std::runtime_error {
public:
    explicit AppUserFormatError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The signed-in user as the gateway describes it.
struct AppUser {
    static constexpr int kDefaultInactivityTimeoutSeconds = 60;
    static constexpr int kMinInactivityTimeoutSeconds = 5;

    QString username;
    std::optional<QString> displayName;
    QString sipExtension;
    QString sipPassword;
    bool inactivityEnabled = false;
    int inactivityTimeoutSeconds = kDefaultInactivityTimeoutSeconds;
    QString inactivityPageId;

    // Raises AppUserFormatError for a field of the wrong type; a null field
    // counts as absent.
    static AppUser fromJson(const QJsonObject &json);
    // Any number is truncated; below the minimum gives the minimum.
    static int clampInactivityTimeout(double seconds);

    QString label() const;
    // The intercom registers only with both.
    bool hasSipCredentials() const { return !sipExtension.isEmpty() && !sipPassword.isEmpty(); }

    bool operator==(const AppUser &) const = default;
};

} // namespace tamsorel
