#pragma once

#include "models/intercom_capture.h"

#include <QDialog>
#include <QImage>

class QAbstractButton;

namespace tamsorel {

// A missed-call picture at full size: the picture fitted to the screen,
// under it the device and when it was taken, and a close button in the
// corner. Shown over the dashboard it covers the screen and dims it (a tap
// on the dimmed part closes it); shown as a window of its own it is the card.
class CapturePreviewDialog : public QDialog {
    Q_OBJECT
public:
    CapturePreviewDialog(const IntercomCapture &capture, const QByteArray &pictureBytes, QWidget *parent = nullptr);

    // The card for a screen (or covered area) of this size.
    QRectF cardRect(QSizeF screen) const;
    QRectF pictureRect(QSizeF screen) const;
    QString title() const;
    QString dateText() const;
    QAbstractButton *closeButton() const { return m_close; }
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QSizeF screenSize() const;
    QRectF card() const;
    void placeClose();

    IntercomCapture m_capture;
    QImage m_picture;
    QAbstractButton *m_close;
};

} // namespace tamsorel
