#include "rendering/objects/kiosk_web_page.h"

#include "services/objects/web_page_address.h"

#include <QDebug>

namespace tamsorel {

KioskWebPage::KioskWebPage(QObject *parent) : QWebEnginePage(parent) {}

bool KioskWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type);
    // Frames inside the page are the page's own business; the view itself
    // stays on the site (the blank page is where every view starts).
    if (!isMainFrame || url == QUrl(QStringLiteral("about:blank")) || webNavigationAllowed(m_home, url))
        return true;
    qDebug().noquote() << "Web browser object: refused to leave" << m_home.host() << "for" << url.host();
    return false;
}

QWebEnginePage *KioskWebPage::createWindow(WebWindowType type)
{
    Q_UNUSED(type);
    return nullptr;
}

} // namespace tamsorel
