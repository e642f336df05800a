#include "bootstrap_screen.h"

#include "screens/widgets/progress_ring.h"

#include <QVBoxLayout>

namespace tamsorel {

BootstrapScreen::BootstrapScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bootstrap-screen"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new ProgressRing(this), 0, Qt::AlignCenter);
}

} // namespace tamsorel
