#pragma once

#include "secret_store.h"

#include <QHash>

#include <chrono>
#include <memory>

namespace tamsorel {

// SecretStore on the platform keychain (Secret Service on Linux, Credential
// Manager on Windows). When the keychain cannot be reached the store keeps
// its secrets in memory for the rest of the run and says so once in the log;
// it never falls back to a plain file.
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Tamsorel Client"),
                                 std::chrono::milliseconds answerTimeout = std::chrono::seconds(10));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    bool isAvailable() const;

private:
    struct State {
        QString service;
        std::chrono::milliseconds answerTimeout;
        bool unavailable = false;
        QHash<QString, QString> memory = {};

        void markUnavailable(const QString &reason);
    };

    // Shared with running jobs, so a store dropped mid-call is no hazard.
    std::shared_ptr<State> m_state;
};

} // namespace tamsorel
