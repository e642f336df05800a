#pragma once

#include "models/smart_object.h"

#include <QWidget>

namespace tamsorel {

class CameraObjectWidget;
class GatewayClient;
class RootNavigator;

// One camera over the whole screen, letterboxed, with a close button and
// the camera's name. A screen of its own: while it shows, the page below is
// hidden and its cameras release their players.
class CameraFullscreenView final : public QWidget {
    Q_OBJECT
public:
    CameraFullscreenView(const SmartObject &object, GatewayClient *client, QWidget *parent = nullptr);

    // Pushes the view on the navigator; its close button pops it again.
    static CameraFullscreenView *open(RootNavigator &navigator, const SmartObject &object, GatewayClient *client);

    CameraObjectWidget *camera() const { return m_camera; }

Q_SIGNALS:
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fadeIn();

    QWidget *m_content = nullptr;
    CameraObjectWidget *m_camera = nullptr;
    QWidget *m_close = nullptr;
    QWidget *m_label = nullptr;
};

} // namespace tamsorel
