#include "screens/widgets/first_paint_watch.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace tamsorel {
namespace {

class FirstPaintWatch final : public QObject {
public:
    FirstPaintWatch(QWidget *widget, std::function<void()> done) : QObject(widget), m_done(std::move(done))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The paint event comes before the painting; the frame is on
            // screen once the event loop runs again.
            QTimer::singleShot(0, this, [this] {
                m_done();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_done;
};

} // namespace

void onFirstPaint(QWidget *widget, std::function<void()> done)
{
    new FirstPaintWatch(widget, std::move(done));
}

} // namespace tamsorel
