#pragma once

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace tamsorel {

class Clock;
class SmartObject;

namespace demo {

using SystemValueList = QList<QPair<QString, QJsonValue>>;

// The weather the demo reports for its weather card: a warm, partly cloudy
// day (a clear night after dark), temperatures in °C.
SystemValueList weatherSystemValues(int localHour);

// The demo's gates, one per gate object's "gateId": closed at first, they
// answer open, close, stop and toggle as a real drive would. A command is
// taken at once (pending), the gate moves for `travel`, and an open gate
// counts `holdOpen` down to its automatic close, warning in the last
// quarter. Every change goes out through `report` as system values.
class DemoGates : public QObject {
    Q_OBJECT
public:
    struct Timing {
        std::chrono::milliseconds start{1200};
        std::chrono::milliseconds travel{4000};
        std::chrono::seconds holdOpen{90};
    };
    using Report = std::function<void(const SystemValueList &values)>;

    DemoGates(const QList<SmartObject> &objects, std::shared_ptr<const Clock> clock, Timing timing, Report report,
        QObject *parent = nullptr);

    // The values of every gate as they are now.
    SystemValueList values() const;
    bool knows(const QString &gateId) const { return m_gates.contains(gateId); }
    QString state(const QString &gateId) const;
    // Raises GatewayException for a gate the demo does not have or an
    // action it does not know.
    void command(const QString &gateId, const QString &action, const QString &by);

private:
    struct Gate {
        QString state = QStringLiteral("closed");
        QString controls;
        QString pending;
        QString pendingBy;
        qint64 countdownEnds = 0;
        bool warning = false;
        std::shared_ptr<QTimer> step;
    };

    void move(const QString &gateId, bool opening, const QString &by);
    void stop(const QString &gateId);
    void after(Gate &gate, std::chrono::milliseconds delay, std::function<void()> next);
    void publish(const QString &gateId);
    qint64 nowSeconds() const;

    std::shared_ptr<const Clock> m_clock;
    Timing m_timing;
    Report m_report;
    QHash<QString, Gate> m_gates;
};

} // namespace demo
} // namespace tamsorel
