#pragma once

#include <QString>

#include <stdexcept>

namespace tamsorel {

// A gateway operation failed; the message is written for the user and is
// shown as it is.
class GatewayException : public std::runtime_error {
public:
    explicit GatewayException(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The gateway no longer accepts the session: renew it or sign in again.
class GatewayAuthException : public GatewayException {
public:
    explicit GatewayAuthException(const QString &message = QStringLiteral("Session expired - sign in again."))
        : GatewayException(message)
    {
    }
};

// The gateway refused a protected control (wrong or missing PIN, or a user
// restriction).
class GatewayAccessException : public GatewayException {
public:
    using GatewayException::GatewayException;
};

} // namespace tamsorel
