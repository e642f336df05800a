#include "bootstrap_screen.h"

#include "screens/dashboard_screen.h"
#include "screens/root_navigator.h"
#include "screens/widgets/progress_ring.h"
#include "services/demo_gateway_client.h"
#include "services/gateway_context.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace tamsorel {

BootstrapScreen::BootstrapScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bootstrap-screen"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new ProgressRing(this), 0, Qt::AlignCenter);
    // Started from the event loop: the screen must sit in the navigator
    // before it can be replaced.
    if (demoRequested())
        QTimer::singleShot(0, this, [this] { startDemo(); });
}

bool BootstrapScreen::demoRequested()
{
    return qEnvironmentVariable("TAMSOREL_DEMO") == QLatin1String("1");
}

QCoro::Task<> BootstrapScreen::startDemo()
{
    QPointer<BootstrapScreen> self(this);
    try {
        GatewayContext context = GatewayContext::standard();
        DemoGatewayTiming timing;
        QString assetPath = DemoGatewayClient::kAssetPath;
        std::unique_ptr<DemoGatewayClient> client = co_await DemoGatewayClient::open(context, timing, assetPath);
        if (!self)
            co_return;
        ProjectConfig project = client->project();
        std::optional<QString> startPage;
        if (qEnvironmentVariableIsSet("TAMSOREL_DEMO_PAGE"))
            startPage = qEnvironmentVariable("TAMSOREL_DEMO_PAGE");
        RootNavigator *navigator = RootNavigator::current();
        if (!navigator)
            co_return;
        navigator->replace(new DashboardScreen(std::move(client), project, startPage));
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("The demo could not start: ") + QString::fromUtf8(error.what());
    }
}

} // namespace tamsorel
