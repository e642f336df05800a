#pragma once

#include <QWidget>

class QLabel;

namespace tamsorel {

// The strip across the top while what is shown may be old: the live event
// stream is down, or a changed project could not be loaded yet.
class ConnectionLostBanner final : public QWidget {
    Q_OBJECT
public:
    static inline const QString kText = QStringLiteral("Lost connection with server. Reconnecting...");
    static inline const QString kStaleProjectText =
        QStringLiteral("The gateway's changed project could not be loaded yet. Retrying...");
    explicit ConnectionLostBanner(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

private:
    QLabel *m_label = nullptr;
};

} // namespace tamsorel
