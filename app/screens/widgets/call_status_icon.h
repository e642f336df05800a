#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace tamsorel {

class CallManager;

// The header's intercom indicator: what the call manager is doing, at a
// glance. A ringing call shakes the symbol until the ringing stops.
class CallStatusIcon final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kIconSize = 20;
    static constexpr int kShakeCycleMs = 700;
    static constexpr qreal kShakeAmplitude = 0.35; // radians

    enum class Symbol {
        Call,          // a call is answered
        IncomingCall,  // a call rings
        Phone,         // intercom is ready (or not) to ring
        PhoneDisabled, // intercom is not available in this connection mode
    };

    explicit CallStatusIcon(QWidget *parent = nullptr);

    // Follows the manager's changes until it goes or another one is set.
    void setCallManager(CallManager *manager);
    void setForeground(const QColor &foreground);

    Symbol symbol() const { return m_symbol; }
    QColor color() const;
    bool isShaking() const;
    // The current rotation of the symbol in radians; 0 at rest.
    qreal shakeAngle() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QPointer<CallManager> m_manager;
    QColor m_foreground = Qt::white;
    Symbol m_symbol = Symbol::PhoneDisabled;
    std::optional<bool> m_ringServiceOnline;
    QVariantAnimation *m_shake;
};

} // namespace tamsorel
