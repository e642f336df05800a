#pragma once

#include "rendering/clipart_picture.h"
#include "rendering/widgets/hanging_caption.h"
#include "rendering/widgets/object_widget.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace tamsorel {

class ClipartResolver;

// Switches, dimmers, RGB lamps, fans, AC controls, shutters, scenes and sun
// tracking: the picture for the object's state, fitted, mirrored and
// rotated as configured, with the label hanging below.
class ImageObjectWidget : public ObjectWidget {
    Q_OBJECT
public:
    ImageObjectWidget(const SmartObject &object, std::shared_ptr<const ClipartResolver> resolver, double textFactor,
        QWidget *parent = nullptr);

    // Whether a picture resolved (otherwise the image-not-available symbol shows).
    bool hasPicture() const { return m_picture.has_value(); }
    HangingCaption *caption() const { return m_caption; }

protected:
    void objectChanged() override;
    void paintEvent(QPaintEvent *event) override;

    // Pictures: the caption rule differs from the devices'.
    virtual void updateCaption();
    void setCaption(const QString &text, const std::optional<QString> &fontFamily, double pixelSize,
        const std::optional<QString> &textColor, double offset, std::optional<QColor> fixedColor = std::nullopt);

    const ClipartResolver &resolver() const { return *m_resolver; }

private:
    void resolvePicture();

    std::shared_ptr<const ClipartResolver> m_resolver;
    std::optional<ClipartDrawing> m_picture;
    QPointer<HangingCaption> m_caption;
};

// A picture from the clipart library, captioned in white at 12 pixels
// unless its label is empty or still the default "picture".
class PictureWidget : public ImageObjectWidget {
    Q_OBJECT
public:
    PictureWidget(const SmartObject &object, std::shared_ptr<const ClipartResolver> resolver,
        QWidget *parent = nullptr);

protected:
    void updateCaption() override;
};

} // namespace tamsorel
