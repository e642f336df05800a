#pragma once

#include "services/power/energy_history.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tamsorel {

// Fetches a panel's energy history from the gateway and keeps the last
// answer: loading while a request is out, the history only when the gateway
// says it succeeded, the failure's message otherwise.
class EnergyHistoryLoader : public QObject {
    Q_OBJECT
public:
    using Fetch = std::function<QCoro::Task<QJsonObject>(QString objectId)>;
    using Reader = std::optional<EnergyHistory> (*)(const QJsonObject &answer);

    EnergyHistoryLoader(Fetch fetch, Reader reader, QObject *parent = nullptr);

    // Asks for the object's history, unless it was asked for this object
    // already; a new object starts over.
    void loadFor(const QString &objectId);

    bool isLoading() const { return m_loading; }
    const std::optional<EnergyHistory> &history() const { return m_history; }
    const std::optional<QString> &error() const { return m_error; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> fetch(QString objectId);

    Fetch m_fetch;
    Reader m_reader;
    std::optional<QString> m_objectId;
    quint64 m_generation = 0;
    bool m_loading = false;
    std::optional<EnergyHistory> m_history;
    std::optional<QString> m_error;
};

} // namespace tamsorel
