#pragma once

#include <QString>
#include <QUrl>

namespace tamsorel {

// Where a web browser object may go. Only web pages (http and https) and
// the pages packaged with the app are shown; anything else (file:, data:,
// javascript:, a typo) gets a message instead of a load.
struct WebPageAddress {
    static inline const QString kPackagedPrefix = QStringLiteral("/demo/web/");

    QUrl url;        // valid when the page may be shown
    QString problem; // else what the object says instead; empty for no URL

    bool isEmpty() const { return url.isEmpty() && problem.isEmpty(); }
    bool isLoadable() const { return url.isValid() && problem.isEmpty(); }

    static WebPageAddress fromText(const QString &text);
};

// Whether a page that shows `home` may move its whole view to `target`: the
// same site only (same host and port, http or https), or another packaged
// page for a packaged home. A kiosk panel must not turn into a browser of
// the whole web through a link on the configured page.
bool webNavigationAllowed(const QUrl &home, const QUrl &target);

} // namespace tamsorel
