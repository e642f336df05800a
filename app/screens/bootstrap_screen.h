#pragma once

#include "services/gateway/connection_settings.h"
#include "services/gateway/gateway_context.h"

#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace tamsorel {

class DemoGatewayClient;
class GatewayClient;

struct BootstrapTiming {
    // The longest a panel waits before the sign-in screen is shown.
    std::chrono::milliseconds resumeTimeout = std::chrono::seconds(20);
};

// The first screen of every run: a spinner on a plain page while the app
// decides where the user starts — the demo, a resumed session on the
// dashboard, or the sign-in screen — and then replaces itself by it.
class BootstrapScreen final : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTimeoutMessage =
        QStringLiteral("Couldn't reach the gateway. Check the network connection and try again.");
    static inline const QString kResumeFailedMessage =
        QStringLiteral("Couldn't sign in automatically. Please sign in again.");

    // `demoAssetPath`: where the demo project is read from; empty, the one
    // packaged with the app.
    explicit BootstrapScreen(GatewayContext context = GatewayContext::standard(), BootstrapTiming timing = {},
                             QWidget *parent = nullptr, QString demoAssetPath = {});

    // Demo mode is asked for with "TAMSOREL_DEMO" set to exactly "1".
    static bool demoRequested();

private:
    void openDemo();
    QCoro::Task<> startDemo();
    QCoro::Task<> startResume();
    QCoro::Task<> resumeAuto(ConnectionSettings settings);
    QCoro::Task<> resumeExplicit(ConnectionSettings settings);
    void giveUp(const ConnectionSettings &settings, const QString &message);
    void openConnection(std::unique_ptr<GatewayClient> client, std::optional<QString> message = std::nullopt);
    // Only the first move away counts; a resume that ends after the
    // time-out opened the sign-in screen finds the bootstrap done.
    bool isStillDeciding() const;
    void moveTo(QWidget *next);

    GatewayContext m_context;
    BootstrapTiming m_timing;
    QString m_demoAssetPath;
    // The demo is read and decoded from the moment the screen exists, while
    // the window is still being set up and its first frame drawn.
    std::optional<QCoro::Task<std::unique_ptr<DemoGatewayClient>>> m_demoOpening;
    bool m_done = false;
};

} // namespace tamsorel
