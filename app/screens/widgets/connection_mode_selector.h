#pragma once

#include "services/gateway/connection_settings.h"

#include <QWidget>

class QButtonGroup;

namespace tamsorel {

// "Use Auto for roaming ..." under every mode selector.
inline const QString kConnectionModeHint = QStringLiteral(
    "Use Auto for roaming clients like a mobile phone - it tries the local gateway first and falls back to Cloud "
    "automatically.");

// The segment a settings value shows: Auto when auto mode is on, else its mode.
ConnectionModeChoice choiceOf(const ConnectionSettings &settings);

// Three segments "Local", "Cloud", "Auto", one of them selected. Only a tap
// by the user reports a choice; `setChoice` is silent.
class ConnectionModeSelector final : public QWidget {
    Q_OBJECT
public:
    explicit ConnectionModeSelector(QWidget *parent = nullptr);

    ConnectionModeChoice choice() const;
    void setChoice(ConnectionModeChoice choice);

Q_SIGNALS:
    void choiceSelected(ConnectionModeChoice choice);

private:
    QButtonGroup *m_group = nullptr;
};

} // namespace tamsorel
