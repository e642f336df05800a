#include "connection_screen.h"

#include "services/gateway_client.h"

namespace tamsorel {

ConnectionScreen::ConnectionScreen(std::unique_ptr<GatewayClient> client, ConnectionScreenOptions options,
                                   QWidget *parent)
    : QWidget(parent), m_client(std::move(client)), m_options(std::move(options))
{
    setObjectName(QStringLiteral("connection-screen"));
}

ConnectionScreen::~ConnectionScreen() = default;

} // namespace tamsorel
