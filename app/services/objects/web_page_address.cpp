/*
 * Accepts a web page object's address only as an http(s) page with a host or a packaged qrc page,
 * and decides which navigations stay on that site.
 */
#include "services/objects/web_page_address.h"

namespace tamsorel {

namespace {

using namespace Qt::Literals::StringLiterals;

bool isWeb(const QUrl &url)
{
    return url.scheme() == "http"_L1 || url.scheme() == "https"_L1;
}

bool isPackaged(const QUrl &url)
{
    // A packaged page has no host, lies under kPackagedPrefix and has no "..", so it cannot climb
    // out of it.
    return url.scheme() == "qrc"_L1 && url.host().isEmpty() && url.path().startsWith(WebPageAddress::kPackagedPrefix)
        && !url.path().contains(".."_L1);
}

int effectivePort(const QUrl &url)
{
    return url.port(url.scheme() == "https"_L1 ? 443 : 80);
}

} // namespace

WebPageAddress WebPageAddress::fromText(const QString &text)
{
    WebPageAddress address;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return address;
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || (isWeb(url) && url.host().isEmpty())) {
        address.problem = u"The web address is not valid."_s;
        return address;
    }
    if (!isWeb(url) && !isPackaged(url)) {
        address.problem = u"Only web pages (http:// or https://) can be shown."_s;
        return address;
    }
    address.url = url;
    return address;
}

bool webNavigationAllowed(const QUrl &home, const QUrl &target)
{
    if (isPackaged(home))
        return isPackaged(target);
    // Hosts match ignoring case; ports compare after defaulting to 80 or 443, and a side with no
    // explicit port accepts any, so a home on port 8080 allows a portless target.
    return isWeb(home) && isWeb(target) && target.host().compare(home.host(), Qt::CaseInsensitive) == 0
        && (effectivePort(target) == effectivePort(home) || target.port() == -1 || home.port() == -1);
}

} // namespace tamsorel
