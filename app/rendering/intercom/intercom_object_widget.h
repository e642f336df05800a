#pragma once

#include "rendering/fitted_text.h"
#include "rendering/intercom/call_bar_glow.h"
#include "rendering/widgets/object_widget.h"
#include "services/intercom/call_bar_rules.h"

#include <QCoro/QCoroTask>

#include <QPointer>

#include <functional>

namespace tamsorel {

class CallManager;
class CircleButton;

// The "intercom" object: a call bar with Close, who is calling, and Answer,
// following the call manager's current call live (whatever the device; the
// object does not filter). A failed answer or hang-up is told through
// `showMessage`.
class IntercomObjectWidget : public ObjectWidget {
    Q_OBJECT
public:
    IntercomObjectWidget(const SmartObject &object, CallManager *manager, double textFactor,
        std::function<void(const QString &)> showMessage, QWidget *parent = nullptr);

    bool takesOwnInput() const override { return true; }
    const CallBarState &state() const { return m_state; }
    CircleButton *closeButton() const { return m_close; }
    CircleButton *answerButton() const { return m_answer; }
    // The round buttons' scale before the text factor.
    double buttonScale() const { return m_buttonScale; }
    // The ringing glow around the bar on its canvas; none otherwise.
    CallBarGlow *glow() const { return m_glow; }

protected:
    void objectChanged() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void relayout();
    void updateGlow();
    QCoro::Task<> answerTapped();
    QCoro::Task<> hangupTapped();
    void paintFrame(QPainter &painter) const;

    QPointer<CallManager> m_manager;
    std::function<void(const QString &)> m_showMessage;
    CallBarState m_state;
    CircleButton *m_close;
    CircleButton *m_answer;
    double m_buttonScale = 1;
    QRectF m_labelBox;
    FittedText m_label;
    QPointer<CallBarGlow> m_glow;
};

} // namespace tamsorel
