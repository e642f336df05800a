#pragma once

#include <QAbstractButton>
#include <QColor>

namespace tamsorel {

// An outlined button of the power panels. A large one may carry a play or
// stop symbol; a checked one (a selected segment) is filled in its colour.
class PowerPanelButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Symbol { None, Play, Stop, Power };

    explicit PowerPanelButton(const QString &label, QWidget *parent = nullptr);

    void setTone(const QColor &tone);
    void setSymbol(Symbol symbol);
    // Large buttons are 64 pixels high with 18-pixel text.
    void setLarge(bool large);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tone;
    Symbol m_symbol = Symbol::None;
    bool m_large = false;
};

} // namespace tamsorel
