#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace tamsorel {

// The protected store for secrets: session tokens, enrollment secrets,
// remembered passwords, SIP passwords. Nothing here ever raises: a store
// that cannot be used keeps the values in memory for this run instead.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    virtual QCoro::Task<> remove(QString key) = 0;
};

} // namespace tamsorel
