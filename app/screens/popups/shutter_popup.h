#pragma once

#include "models/smart_object.h"
#include "screens/popups/configure_time_button.h"
#include "screens/popups/control_popup.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;

namespace tamsorel {

class GatewayClient;
class PopupButton;
class ProgressRing;
class ShutterPicture;

// Moves one KNX roller shutter or pair of curtains: up/down (1.008), stop
// (1.010) and, with a position address, a position set by dragging the
// picture (5.001). The position it starts from is read from the gateway.
class ShutterPopup final : public ControlPopup {
    Q_OBJECT
public:
    ShutterPopup(const SmartObject &object, GatewayClient &client, TimerScheduleLink schedule = {},
                 QWidget *parent = nullptr);

    bool isCurtain() const { return m_curtain; }
    bool hasPosition() const { return m_hasPosition; }
    bool isLoading() const { return m_loading; }
    bool isMoving() const { return m_moving; }
    std::optional<double> position() const { return m_position; }

    QCoro::Task<> move(bool down);
    QCoro::Task<> stop();
    QCoro::Task<> sendPosition(double position);

    // Where a drag on the picture puts the shutter, in percent closed.
    static double rollerPositionAt(double y);
    static double curtainPositionAt(double x);

private:
    QCoro::Task<> load();
    void dragTo(QPointF point);
    void refresh();
    QString subject() const;

    SmartObject m_object;
    GatewayClient &m_client;
    bool m_curtain = false;
    bool m_hasPosition = false;
    bool m_loading = true;
    bool m_moving = false;
    std::optional<double> m_position;
    std::optional<double> m_confirmed;
    quint64 m_serial = 0;

    ProgressRing *m_spinner = nullptr;
    QWidget *m_view = nullptr;
    QLabel *m_readout = nullptr;
    QLabel *m_percent = nullptr;
    ShutterPicture *m_picture = nullptr;
    PopupButton *m_down = nullptr;
    PopupButton *m_up = nullptr;
};

} // namespace tamsorel
