#pragma once

#include "models/network_event.h"
#include "models/network_status.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <optional>

namespace tamsorel {

// The network as an indented list (the Internet first, then every device
// under its parent), or the log of failures: painted rows inside the
// monitor's scrolling area. A tap on a device row selects it.
class NetworkListView : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Devices, Log };

    explicit NetworkListView(QWidget *parent = nullptr);

    void setStyle(const QColor &textColor, const QFont &font, double scale);
    void showDevices(const NetworkStatus &status, const std::optional<QString> &message);
    void showLog(const QList<NetworkEvent> &events);
    Mode mode() const { return m_mode; }
    // The texts of each row, as shown ("Router  ·  192.168.1.1  ·  Online").
    QStringList rowTexts() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void nodeSelected(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Row {
        QString id; // none for log rows
        int depth = 0;
        QString icon; // device type
        QString title;
        QString subtitle;
        QString trailing;
        QColor stateColor;
        bool muted = false;
    };
    double rowHeight() const;
    double headerHeight() const;

    Mode m_mode = Mode::Devices;
    QList<Row> m_rows;
    QString m_header; // the failure message, or "No failures logged."
    QColor m_headerColor;
    QColor m_text = QColor(255, 255, 255);
    QFont m_font;
    double m_scale = 1;
};

} // namespace tamsorel
