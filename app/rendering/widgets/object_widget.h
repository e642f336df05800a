#pragma once

#include "models/smart_object.h"

#include <QWidget>

namespace tamsorel {

// A drawing part of one object. The canvas keeps a part across rebuilds
// (matched by the object's id) and hands it the object's newest live copy,
// so animations and timers carry on instead of restarting.
class ObjectWidget : public QWidget {
    Q_OBJECT
public:
    explicit ObjectWidget(const SmartObject &object, double textFactor, QWidget *parent = nullptr);

    const SmartObject &object() const { return m_object; }
    double textFactor() const { return m_textFactor; }
    void setObject(const SmartObject &object, double textFactor);
    // A part that takes its own taps (a panel with tabs, a line that opens a
    // dialog) says so and clears its WA_TransparentForMouseEvents; the canvas
    // then lets input through to it.
    virtual bool takesOwnInput() const { return false; }

protected:
    // Called after the object or the text factor changed.
    virtual void objectChanged() { update(); }

private:
    SmartObject m_object;
    double m_textFactor;
};

} // namespace tamsorel
