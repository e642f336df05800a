#pragma once

#include <QString>

#include <variant>

namespace tamsorel {

// Signed in; the token is stored.
struct LoginSuccess {
    bool operator==(const LoginSuccess &) const = default;
};
// The gateway registered this panel and waits for an administrator.
struct LoginPendingApproval {
    bool operator==(const LoginPendingApproval &) const = default;
};
// Sign in again at this cloud base URL.
struct LoginRedirect {
    QString redirect;
    bool operator==(const LoginRedirect &) const = default;
};
// Refused or unreachable; the message is shown to the user.
struct LoginFailure {
    QString message;
    bool operator==(const LoginFailure &) const = default;
};

using LoginResult = std::variant<LoginSuccess, LoginPendingApproval, LoginRedirect, LoginFailure>;

} // namespace tamsorel
