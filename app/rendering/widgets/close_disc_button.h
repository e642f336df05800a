#pragma once

#include <QAbstractButton>

namespace tamsorel {

// A white cross on a dark disc: the close button of views that lie over
// pictures (a camera, a missed-call capture), where it must show on any
// image behind it.
class CloseDiscButton final : public QAbstractButton {
    Q_OBJECT
public:
    CloseDiscButton(int diameter, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tamsorel
