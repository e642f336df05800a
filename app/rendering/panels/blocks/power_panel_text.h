#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

namespace tamsorel {

// A line or short paragraph of a panel (a notice, a hint, an error), wrapped
// to its width; its height follows the width.
class PowerPanelText : public QWidget {
    Q_OBJECT
public:
    PowerPanelText(const QString &text, const QFont &font, const QColor &color, QWidget *parent = nullptr);

    void setText(const QString &text);
    void setColor(const QColor &color);
    QString text() const { return m_text; }
    void setAlignment(Qt::Alignment alignment);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
};

} // namespace tamsorel
