#pragma once

#include <QWidget>

namespace tamsorel {

// The strip across the top while the live event stream is down, so the
// user knows the values shown may be old.
class ConnectionLostBanner final : public QWidget {
    Q_OBJECT
public:
    static inline const QString kText = QStringLiteral("Lost connection with server. Reconnecting...");
    explicit ConnectionLostBanner(QWidget *parent = nullptr);
};

} // namespace tamsorel
