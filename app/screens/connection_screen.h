#pragma once

#include "services/connection_settings.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace tamsorel {

class GatewayClient;

// Who opens the sign-in screen passes what it knows; the defaults are those
// of a start-up without a stored session.
struct ConnectionScreenOptions {
    // Used instead of the client's settings (a mode switched in the settings).
    std::optional<ConnectionSettings> initialSettings;
    // Shown in red; nothing is tried by itself then.
    std::optional<QString> initialMessage;
    // Set by sign-out only: the panel must not sign itself in again.
    bool suppressAutoResume = false;
};

// The sign-in screen: connection mode, the local gateway's address, the
// credentials, the wait for a new device's approval, and the demo.
class ConnectionScreen final : public QWidget {
    Q_OBJECT
public:
    ConnectionScreen(std::unique_ptr<GatewayClient> client, ConnectionScreenOptions options = {},
                     QWidget *parent = nullptr);
    ~ConnectionScreen() override;

private:
    std::unique_ptr<GatewayClient> m_client;
    ConnectionScreenOptions m_options;
};

} // namespace tamsorel
