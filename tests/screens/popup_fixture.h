#pragma once

#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "task_runner.h"

#include "models/smart_object.h"
#include "services/gateway/gateway_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QTest>

namespace tamsorel::testing {

// A signed-in client on the fake gateway, whose KNX writes succeed unless a
// test says otherwise, and a record of the values a popup reports to the page.
struct PopupFixture {
    FakeGateway gateway;
    GatewayTestContext test;
    GatewayClient client{localSettings(gateway.baseUrl()), test.context()};
    QList<double> reported;
    int sessionExpiries = 0;

    PopupFixture()
    {
        test.preferences->setValue(QStringLiteral("gateway_device_id_v1"), QStringLiteral("panel-7"));
        gateway.route("POST", "/api/auth/login", FakeReply::json(200, signedIn(QStringLiteral("t0ken"))));
        run(client.login(QStringLiteral("ana"), QStringLiteral("secret")));
        acceptWrites();
        snapshot(QJsonObject());
        gateway.clearRequests();
    }

    void acceptWrites() { gateway.route("POST", "/knx/write", FakeReply::json(200, QJsonObject{{"success", true}})); }
    void answerWrites(const FakeReply &reply) { gateway.route("POST", "/knx/write", reply); }

    // The initial snapshot's KNX values, as the gateway lists them.
    void snapshot(const QJsonValue &knxValues)
    {
        gateway.route("GET", "/api/telegrams", FakeReply::json(200, QJsonObject{{"values", knxValues}}));
        gateway.route("GET", "/api/client/system-values", FakeReply::json(200, QJsonObject{{"values", QJsonArray()}}));
    }

    std::function<void(double)> recorder()
    {
        return [this](double value) { reported << value; };
    }
    std::function<void()> expiryCounter()
    {
        return [this] { ++sessionExpiries; };
    }

    // Each write as "dpt address value", the value as JSON spells it, so 1
    // and true stay apart.
    QStringList writes() const
    {
        QStringList result;
        for (const FakeRequest &request : gateway.requests("/knx/write")) {
            const QJsonObject body = request.json();
            const QJsonValue value = body.value("value");
            QString text = value.isBool() ? (value.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                                          : QString::number(value.toDouble());
            result << body.value("dpt").toString() + QLatin1Char(' ') + body.value("groupAddress").toString() +
                          QLatin1Char(' ') + text;
        }
        return result;
    }

    static SmartObject object(const QByteArray &json)
    {
        return SmartObject::fromJson(QJsonDocument::fromJson(json).object());
    }
};

// The gateway's ways of refusing a write, with the line the user reads.
inline void addRefusalRows()
{
    QTest::addColumn<FakeReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("expired");
    QTest::newRow("not accepted") << FakeReply::json(200, QJsonObject{{"success", false}})
                                  << QStringLiteral("Write was not accepted by the gateway.") << false;
    QTest::newRow("server error") << FakeReply::json(500, QJsonObject{{"error", "bus down"}})
                                  << QStringLiteral("Write was not accepted by the gateway.") << false;
    QTest::newRow("session expired") << FakeReply::json(403, QJsonObject{{"error", "forbidden"}})
                                     << QStringLiteral("Session expired - sign in again.") << true;
}

} // namespace tamsorel::testing
