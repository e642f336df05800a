#pragma once

#include <QWidget>

namespace tamsorel {

// "Reconnecting to gateway..." with a spinner: the gateway did not answer the
// last request, and what the panel shows is the last good reading.
class PowerPanelConnectionBanner : public QWidget {
    Q_OBJECT
public:
    static inline const QString kText = QStringLiteral("Reconnecting to gateway...");

    explicit PowerPanelConnectionBanner(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_font;
};

} // namespace tamsorel
