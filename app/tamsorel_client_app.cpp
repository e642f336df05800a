#include "tamsorel_client_app.h"

#include "rendering/bundled_fonts.h"
#include "screens/bootstrap_screen.h"
#include "screens/root_navigator.h"
#include "screens/widgets/on_screen_keyboard_controller.h"

#include <QApplication>
#include <QLocale>
#include <QVBoxLayout>

namespace tamsorel {

void TamsorelClientApp::applyApplicationStyle(const AppTheme &theme)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kTitle));
    QApplication::setPalette(theme.palette());
    qApp->setStyleSheet(theme.styleSheet());
}

void TamsorelClientApp::applyApplicationFont()
{
    QApplication::setFont(appFont());
}

TamsorelClientApp::TamsorelClientApp(QWidget *parent)
    : QWidget(parent), m_theme(AppTheme::dark()), m_navigator(new RootNavigator(this))
{
    setObjectName(QStringLiteral("tamsorel-client-app"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setAutoFillBackground(true);
    setPalette(m_theme.palette());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);
    m_navigator->push(new BootstrapScreen);
    // Wall panels may have no hardware keyboard: touch on a text field
    // brings up the on-screen one over the bottom of the frame.
    new OnScreenKeyboardController(this);
}

} // namespace tamsorel
