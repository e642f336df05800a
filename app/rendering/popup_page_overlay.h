#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace tamsorel {

// A popup page over the current page: a dimming backdrop that closes it
// when tapped, and a centred, rounded window with a title bar and a close
// button above the content. It covers its parent entirely and follows the
// parent's size.
class PopupPageOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr double kBackdropOpacity = 0.54;
    static constexpr double kCornerRadius = 14;
    static constexpr int kTitleBarHeight = 44;
    static constexpr QRgb kWindowColor = 0xFF2B2B2B;
    static constexpr QRgb kTitleBarColor = 0xFF1F1F1F;

    // Takes ownership of `content`.
    PopupPageOverlay(const QString &title, int sizePercent, std::function<void()> onClose, QWidget *content,
        QWidget *parent = nullptr);

    // The share of the available width and height the window takes.
    static double fractionFor(int percent);

    QWidget *content() const { return m_content; }
    QWidget *window() const { return m_window; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void followParent();
    void layoutWindow();

    double m_fraction;
    std::function<void()> m_onClose;
    QWidget *m_backdrop;
    QWidget *m_window;
    QWidget *m_titleBar;
    QLabel *m_title;
    QToolButton *m_close;
    QPointer<QWidget> m_content;
    QString m_titleText;
};

} // namespace tamsorel
