#pragma once

#include "fake_gateway.h"
#include "gateway_test_context.h"
#include "task_runner.h"

#include "models/smart_object.h"
#include "rendering/canvas_services.h"
#include "rendering/panels/scaled_fullscreen_panel.h"
#include "services/gateway/gateway_client.h"
#include "services/live/system_values.h"
#include "services/power/status_feed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include <memory>

namespace tamsorel::testing {

// A signed-in client on the fake gateway and the services a panel is built
// with; polls run every 60 ms so a test sees several in a moment.
struct PanelFixture {
    FakeGateway gateway;
    GatewayTestContext test;
    GatewayClient client{localSettings(gateway.baseUrl()), test.context()};
    std::shared_ptr<SystemValues> values = std::make_shared<SystemValues>();
    StatusFeedTimings timings{std::chrono::milliseconds(60)};

    PanelFixture()
    {
        test.preferences->setValue(QStringLiteral("gateway_device_id_v1"), QStringLiteral("panel-7"));
        gateway.route("POST", "/api/auth/login", FakeReply::json(200, signedIn(QStringLiteral("t0ken"))));
        run(client.login(QStringLiteral("ana"), QStringLiteral("secret")));
        gateway.clearRequests();
    }

    CanvasServices services()
    {
        CanvasServices services;
        services.client = &client;
        services.systemValues = values;
        services.solarCapacityKw = 12;
        services.gensetCapacityKw = 60;
        return services;
    }

    static SmartObject object(const QByteArray &json)
    {
        return SmartObject::fromJson(QJsonDocument::fromJson(json).object());
    }
};

// A panel shown as the dashboard shows it: scaled in a graphics view inside
// a page that can be hidden and shown again.
struct ShownPanel {
    QWidget page;
    ScaledFullscreenPanel *view;

    explicit ShownPanel(QWidget *panel)
    {
        page.resize(960, 540);
        view = new ScaledFullscreenPanel(panel, &page);
        view->setGeometry(page.rect());
        page.show();
    }
};

} // namespace tamsorel::testing
