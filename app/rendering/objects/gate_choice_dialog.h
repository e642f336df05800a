#pragma once

#include "rendering/panels/facility/cover_dialog.h"
#include "services/objects/gate_reading.h"

#include <QList>

namespace tamsorel {

// Which of a gate's actions to send, asked when a tap on the gate's circle
// or picture could mean several. Titled with the gate's label.
class GateChoiceDialog : public CoverDialog {
    Q_OBJECT
public:
    GateChoiceDialog(const QString &title, const QList<GateButton> &buttons, QWidget *parent = nullptr);

Q_SIGNALS:
    void chosen(const QString &action);
};

} // namespace tamsorel
