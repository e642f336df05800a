#pragma once

#include "models/intercom_capture.h"
#include "rendering/intercom/capture_image_cache.h"

#include <QCoro/QCoroTask>

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>

namespace tamsorel {

class GatewayClient;

// The missed-call strip: thumbnails of the pictures the gateway took of
// callers nobody answered, newest as the gateway delivers them, in a row
// that scrolls sideways by drag or wheel. A tap opens the large preview.
// It reads the captures while shown (at once, then every poll interval) and
// takes no room while there are none.
class IntercomCaptureStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval{5000};
    static constexpr QSize kThumbnail{78, 46};
    static constexpr int kMaxWidth = 780;

    // `showDialog` shows the preview over the dashboard and owns it.
    IntercomCaptureStrip(GatewayClient *client, const QStringList &deviceIds,
        std::function<void(QDialog *)> showDialog, std::chrono::milliseconds pollInterval = kPollInterval,
        QWidget *parent = nullptr);

    // A changed list of devices is read at once.
    void setDeviceIds(const QStringList &deviceIds);
    const QList<IntercomCapture> &captures() const { return m_captures; }
    // The captures that have a thumbnail, in the order shown.
    QList<IntercomCapture> shownCaptures() const;
    // How often the shown list was replaced; an unchanged answer keeps it.
    int rebuildCount() const { return m_rebuilds; }
    bool isPolling() const { return m_poll.isActive(); }
    double scrollOffset() const { return m_scroll; }
    // The thumbnail's box in the strip's coordinates, as drawn now.
    QRectF thumbnailRect(int shownIndex) const;
    QDialog *preview() const { return m_preview; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // Each answer of the gateway, changed or not.
    void capturesRead();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Item {
        IntercomCapture capture;
        QImage thumbnail;
        QString timeLabel;
    };

    QCoro::Task<> load();
    void showCaptures(const QList<IntercomCapture> &captures);
    void fitSize();
    void scrollTo(double offset);
    double contentWidth() const;
    QRectF rowRect() const;
    int itemAt(QPointF position) const;
    void openPreview(int index);
    void paintThumbnail(QPainter &painter, const Item &item, const QRectF &box) const;

    QPointer<GatewayClient> m_client;
    QStringList m_deviceIds;
    std::function<void(QDialog *)> m_showDialog;
    QTimer m_poll;
    bool m_shown = false;
    // Answers can overtake one another; only the newest request's counts.
    quint64 m_requested = 0;
    quint64 m_applied = 0;
    int m_reading = 0;

    QList<IntercomCapture> m_captures;
    QList<Item> m_items;
    CaptureImageCache m_images;
    int m_rebuilds = 0;

    double m_scroll = 0;
    std::optional<QPointF> m_press;
    double m_pressScroll = 0;
    bool m_dragging = false;
    QPointer<QDialog> m_preview;
};

} // namespace tamsorel
