/*
 * Backs the preference, secret and connectivity interfaces with in-memory hashes and plain fields,
 * so tests run without a settings file, keychain or network backend. Beside the overrides, each
 * store has non-virtual accessors that a test uses to plant state before the code under test runs
 * and to inspect what it left behind; the secret store's coroutines finish without suspending.
 */
#pragma once

#include "services/platform/network_connectivity.h"
#include "services/platform/preference_store.h"
#include "services/platform/secret_store.h"

#include <QHash>

#include <optional>

namespace tamsorel::testing {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    QVariant value(const QString &key) const override { return m_values.value(key); }
    void setValue(const QString &key, const QVariant &value) override { m_values.insert(key, value); }
    void remove(const QString &key) override { m_values.remove(key); }
    bool contains(const QString &key) const { return m_values.contains(key); }
    QStringList keys() const { return m_values.keys(); }

private:
    QHash<QString, QVariant> m_values;
};

class MemorySecretStore final : public SecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // Checked first because QHash::value would give an empty QString for a missing key too;
        // this way a stored empty secret and an absent one stay distinct.
        if (!m_values.contains(key))
            co_return std::nullopt;
        co_return m_values.value(key);
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        m_values.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        m_values.remove(key);
        co_return;
    }

    bool contains(const QString &key) const { return m_values.contains(key); }
    QString value(const QString &key) const { return m_values.value(key); }
    // Plants a secret synchronously, without running a coroutine.
    void set(const QString &key, const QString &value) { m_values.insert(key, value); }
    QStringList keys() const { return m_values.keys(); }

private:
    QHash<QString, QString> m_values;
};

// Answers with the connection types the test sets, and counts the questions.
class FakeConnectivity final : public NetworkConnectivity {
public:
    explicit FakeConnectivity(QList<ConnectionType> types = {ConnectionType::Wifi}) : types(std::move(types)) {}

    QCoro::Task<QList<ConnectionType>> currentTypes() override
    {
        // Counted before the throw, so failed calls are counted too.
        ++asked;
        if (fails)
            throw std::runtime_error("no connectivity backend");
        // A copy: g++ 12 would move the member out.
        QList<ConnectionType> answer = types;
        co_return answer;
    }

    QList<ConnectionType> types;
    bool fails = false;
    int asked = 0;
};

} // namespace tamsorel::testing
