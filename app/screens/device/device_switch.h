#pragma once

#include <QAbstractButton>

namespace tamsorel {

// An on/off switch for the settings rows: a rounded track with a thumb.
class DeviceSwitch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit DeviceSwitch(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {52, 32}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A row of the Device tab: a text on the left, a control on the right.
QWidget *deviceRow(const QString &text, QWidget *control, QWidget *parent = nullptr);

} // namespace tamsorel
