#pragma once

#include "rendering/fitted_text.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace tamsorel {

// A caption under (or over) an object's box, drawn outside the box without
// clipping. Widgets clip to their parent, so the caption lives on the
// nearest caption layer (the canvas) and follows its box there; it is
// removed with the box. It never takes input: taps reach what lies below.
class HangingCaption : public QWidget {
    Q_OBJECT
public:
    // How far the caption band reaches beyond the box on each side.
    static constexpr double kBandOverhang = 600;
    // The widget property that marks a caption layer.
    static constexpr char kLayerProperty[] = "tamsorelCaptionLayer";

    // `content` is the box the caption hangs from; `offset` moves it down.
    HangingCaption(QWidget *content, const FittedText &caption, const std::optional<QString> &textColor,
        bool onTop, double offset);

    void setCaption(const FittedText &caption, const std::optional<QString> &textColor, bool onTop, double offset);
    // A colour that ignores the page theme, for captions that are always white.
    void setFixedColor(std::optional<QColor> color);
    void setOpacity(double opacity);
    const FittedText &caption() const { return m_caption; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();
    void track();

    QPointer<QWidget> m_content;
    QList<QPointer<QWidget>> m_tracked;
    FittedText m_caption;
    std::optional<QString> m_textColor;
    std::optional<QColor> m_fixedColor;
    bool m_onTop = false;
    double m_offset = 0;
    double m_opacity = 1;
};

} // namespace tamsorel
