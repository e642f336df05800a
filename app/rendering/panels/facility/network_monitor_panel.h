#pragma once

#include "services/facility/network_monitor_feed.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QDialog;
class QScrollArea;
class QStackedWidget;

namespace tamsorel {

class GatewayClient;
class NetworkDiagramView;
class NetworkListView;
class PowerPanelText;

struct NetworkMonitorOptions {
    QString title;
    bool showLog = true;
    QColor textColor = QColor(255, 255, 255);
    double textScale = 1;
    std::optional<QString> fontFamily;
    // The live "network:summary" value, shown until the first reading.
    QString summaryValue;
    bool inDialog = false;
};

// The network monitor: the overall state and summary, and the network as a
// diagram, a list or the log of failures, with a device's details a tap
// away. Reads the gateway when shown and every ten seconds while it is.
class NetworkMonitorPanel : public QWidget {
    Q_OBJECT
public:
    enum class Tab { Diagram, List, Log };

    NetworkMonitorPanel(GatewayClient *client, NetworkMonitorOptions options,
        std::function<void(QDialog *)> showDialog, QWidget *parent = nullptr);

    NetworkMonitorFeed &feed() const { return *m_feed; }
    Tab tab() const { return m_tab; }
    void selectTab(Tab tab);
    // A new summary value reads the gateway again.
    void setSummaryValue(const QString &summary);
    // Opens the details of a device ("internet" for the uplink).
    QDialog *openDetails(const QString &id);

    NetworkDiagramView *diagram() const { return m_diagram; }
    NetworkListView *list() const { return m_list; }
    NetworkListView *log() const { return m_log; }
    QString summaryText() const;
    QString bodyMessage() const;

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refreshView();
    QFont fontOf(double size, QFont::Weight weight) const;

    NetworkMonitorOptions m_options;
    std::function<void(QDialog *)> m_showDialog;
    NetworkMonitorFeed *m_feed;
    Tab m_tab = Tab::Diagram;
    QWidget *m_dot;
    PowerPanelText *m_summary;
    QList<QAbstractButton *> m_tabs;
    QStackedWidget *m_body;
    PowerPanelText *m_message;
    NetworkDiagramView *m_diagram;
    QScrollArea *m_listArea;
    NetworkListView *m_list;
    QScrollArea *m_logArea;
    NetworkListView *m_log;
};

// Opens the network monitor as a dialog over the dashboard.
QDialog *showNetworkMonitorDialog(GatewayClient *client, const std::function<void(QDialog *)> &showDialog);

} // namespace tamsorel
