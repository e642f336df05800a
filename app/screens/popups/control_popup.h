#pragma once

#include "screens/popups/popup_icons.h"
#include "services/actions/control_write.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tamsorel {

class PopupButton;
class PopupSlider;
class SmartObject;

// The frame every control popup shares: a dark card over the dimmed
// dashboard with the title and a close button on top, the controls below
// (scrolling when they do not fit in 90 % of the screen's height) and one
// error line at the foot. A tap on the dimmed area closes it.
class ControlPopup : public QDialog {
    Q_OBJECT
public:
    ~ControlPopup() override;

    QString errorText() const;
    // Told when a write finds the session expired, so the dashboard can renew it.
    void setSessionExpiredHandler(std::function<void()> handler);

    QSize sizeHint() const override;

    // Shows another popup over this one (the timer editor over its switch),
    // covering it and going with it.
    void openChild(ControlPopup *child);

    // The object's label, or the popup's own title when it has none.
    static QString titleFor(const SmartObject &object, const QString &fallback);

protected:
    ControlPopup(const QString &title, int maxWidth, QWidget *parent = nullptr);

    // The controls go here, top to bottom.
    QVBoxLayout *body() const { return m_body; }
    // Controls that stay in view below the scrolling body (a save button).
    QVBoxLayout *footer();
    void setTitleIcon(PopupIcon icon);
    void setTitleStyle(int pixelSize, int weight, const QColor &color);
    // A new error replaces the old one; an empty text clears the line.
    void setErrorText(const QString &text);
    void showFailure(const ControlFailure &failure);
    // Call after controls appear or disappear, so the card fits them again.
    void relayout();

    // Texts of the popups' own style.
    static QLabel *makeLabel(const QString &text, int pixelSize, int weight, const QColor &color,
                             QWidget *parent = nullptr);
    // Two state buttons side by side with equal widths.
    static QHBoxLayout *pairRow(PopupButton *first, PopupButton *second);
    // − slider +, the row of a level: the buttons step, the finger drags.
    struct StepSliderRow {
        QHBoxLayout *layout = nullptr;
        PopupButton *minus = nullptr;
        PopupSlider *slider = nullptr;
        PopupButton *plus = nullptr;
    };
    static StepSliderRow stepSliderRow(double minimum, double maximum, double step = 0);
    // A caption over a readout, beside the ON and OFF buttons.
    struct OnOffRow {
        QHBoxLayout *layout = nullptr;
        PopupButton *on = nullptr;
        PopupButton *off = nullptr;
    };
    static OnOffRow onOffRow(const QString &caption, QLabel *readout);

    // A tap beside the card closes the popup, unless it holds work that
    // only its own buttons may end.
    virtual bool closesOnBackdropTap() const { return true; }

    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void placeCard();
    int wantedCardHeight(int cardWidth) const;

    int m_maxWidth;
    QWidget *m_card = nullptr;
    QVBoxLayout *m_cardLayout = nullptr;
    QLabel *m_titleIcon = nullptr;
    QLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_bodyWidget = nullptr;
    QVBoxLayout *m_body = nullptr;
    QLabel *m_error = nullptr;
    QVBoxLayout *m_footer = nullptr;
    std::function<void()> m_sessionExpired;
    QPointer<ControlPopup> m_child;
};

} // namespace tamsorel
