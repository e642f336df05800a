#pragma once

#include "models/network_status.h"

#include "rendering/panels/facility/cover_dialog.h"

namespace tamsorel {

// One device's details: its state and, where known, since when, its
// addresses, how it is checked, reply time, last check and what hangs on it.
class NetworkDetailsDialog : public CoverDialog {
    Q_OBJECT
public:
    explicit NetworkDetailsDialog(const NetworkNodeStatus &node, QWidget *parent = nullptr);

    // The label/value rows shown.
    const QList<QPair<QString, QString>> &rows() const { return m_rows; }

private:
    QList<QPair<QString, QString>> m_rows;
};

} // namespace tamsorel
