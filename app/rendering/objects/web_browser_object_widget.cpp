#include "rendering/objects/web_browser_object_widget.h"

#include "rendering/object_fonts.h"
#include "rendering/objects/kiosk_web_page.h"
#include "rendering/objects/object_symbols.h"
#include "rendering/widgets/horizontal_drag.h"

#include <QDebug>
#include <QPainter>
#include <QShowEvent>
#include <QWebEngineView>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tamsorel {

namespace {

using namespace Qt::Literals::StringLiterals;

// Chromium refuses to start its sandbox for the root user. Wall panels that
// run the client as root get the engine without its sandbox (the standard
// switch, and only then); everyone else keeps it.
void allowEngineForRoot()
{
#ifdef Q_OS_UNIX
    static const bool once = [] {
        if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
            qWarning().noquote() << "Web browser object: running as root, so web pages run without the sandbox";
        }
        return true;
    }();
    Q_UNUSED(once);
#endif
}

} // namespace

WebBrowserObjectWidget::WebBrowserObjectWidget(const SmartObject &object, std::chrono::milliseconds startGuard,
    QWidget *parent)
    : ObjectWidget(object, 1.0, parent),
      m_address(WebPageAddress::fromText(object.browserUrl().value_or(QString()))),
      m_startGuard(startGuard)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The page scrolls under the finger; a sideways drag there is no page swipe.
    setProperty(kOwnsHorizontalDragProperty, true);
    m_guard.setSingleShot(true);
    connect(&m_guard, &QTimer::timeout, this, [this] {
        if (m_state == State::Starting)
            fail(u"Web view initialization timed out"_s);
    });
}

WebBrowserObjectWidget::~WebBrowserObjectWidget()
{
    m_guard.stop();
    // The page before its view, as the engine asks.
    delete m_page;
    delete m_view;
}

QWebEngineView *WebBrowserObjectWidget::view() const
{
    return m_view;
}

QString WebBrowserObjectWidget::placeholderText() const
{
    if (m_state == State::Ready)
        return QString();
    if (m_state == State::Failed)
        return kFailedText;
    if (m_address.isEmpty())
        return kNoUrlText;
    if (!m_address.problem.isEmpty())
        return m_address.problem;
    return m_address.url.toDisplayString();
}

void WebBrowserObjectWidget::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    update();
    Q_EMIT stateChanged(state);
}

void WebBrowserObjectWidget::showEvent(QShowEvent *event)
{
    ObjectWidget::showEvent(event);
    // A window coming back from being minimised keeps its view as it was.
    if (!event->spontaneous() && !m_view && m_state != State::Failed)
        startView();
}

void WebBrowserObjectWidget::hideEvent(QHideEvent *event)
{
    ObjectWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    // The page left the screen: the engine's processes go with the view.
    releaseView();
    setState(State::Placeholder);
}

void WebBrowserObjectWidget::objectChanged()
{
    const WebPageAddress address = WebPageAddress::fromText(object().browserUrl().value_or(QString()));
    if (address.url == m_address.url && address.problem == m_address.problem)
        return;
    m_address = address;
    if (!m_address.isLoadable()) {
        releaseView();
        setState(State::Placeholder);
        return;
    }
    if (m_state == State::Ready) {
        loadIfNeeded();
        return;
    }
    // A failed start or load gets a fresh view for the new address.
    releaseView();
    setState(State::Placeholder);
    if (isVisible())
        startView();
}

void WebBrowserObjectWidget::startView()
{
    if (m_view || !m_address.isLoadable())
        return;
    allowEngineForRoot();
    m_failure.clear();
    m_loadedUrl.clear();
    m_view = new QWebEngineView(this);
    m_view->setObjectName(u"web-browser-view"_s);
    m_page = new KioskWebPage(m_view);
    m_page->setHome(m_address.url);
    m_view->setPage(m_page);
    m_view->setGeometry(rect());
    // Hidden until it is ready: the placeholder shows meanwhile.
    m_view->hide();
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (m_state == State::Starting)
            onStarted(ok);
        else if (m_state == State::Ready)
            onLoaded(ok);
    });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
            if (status != QWebEnginePage::NormalTerminationStatus)
                fail(u"The web page's process ended"_s);
        });
    setState(State::Starting);
    m_guard.start(m_startGuard);
    m_page->setUrl(QUrl(u"about:blank"_s));
}

void WebBrowserObjectWidget::releaseView()
{
    m_guard.stop();
    m_loadedUrl.clear();
    if (!m_view)
        return;
    // This may run inside one of the page's own signals: the page and its
    // view go once that has returned, and say nothing more meanwhile.
    m_page->disconnect(this);
    m_view->hide();
    m_page->deleteLater();
    m_view->deleteLater();
    m_page = nullptr;
    m_view = nullptr;
}

void WebBrowserObjectWidget::onStarted(bool ok)
{
    m_guard.stop();
    if (!ok) {
        fail(u"The web view did not start"_s);
        return;
    }
    setState(State::Ready);
    m_view->show();
    loadIfNeeded();
}

void WebBrowserObjectWidget::loadIfNeeded()
{
    if (m_state != State::Ready || !m_view || !m_address.isLoadable() || m_address.url == m_loadedUrl)
        return;
    m_loadedUrl = m_address.url;
    m_page->setHome(m_address.url);
    m_view->show();
    m_page->load(m_address.url);
}

void WebBrowserObjectWidget::onLoaded(bool ok)
{
    if (!ok)
        fail(u"The page did not load"_s);
}

void WebBrowserObjectWidget::fail(const QString &reason)
{
    m_failure = reason;
    qDebug().noquote() << "Web browser object: " + reason;
    if (m_view)
        m_view->hide();
    // A view that never started holds the engine for nothing.
    if (m_state == State::Starting)
        releaseView();
    setState(State::Failed);
}

void WebBrowserObjectWidget::resizeEvent(QResizeEvent *event)
{
    ObjectWidget::resizeEvent(event);
    if (m_view)
        m_view->setGeometry(rect());
}

void WebBrowserObjectWidget::paintEvent(QPaintEvent *)
{
    if (m_state == State::Ready)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    painter.setBrush(QColor(0xFF1E1F24));
    painter.drawRoundedRect(box, 10, 10);

    const bool problem = m_state == State::Failed || !m_address.problem.isEmpty();
    const double side = std::min(box.width(), box.height());
    const double symbol = std::clamp(side * 0.22, 16.0, 72.0);
    const double textSize = std::clamp(side * 0.06, 11.0, 22.0);
    const QFont font = objectFont(std::nullopt, int(QFont::Normal), textSize);
    const double textHeight = QFontMetricsF(font).height() * 2.2;
    const double top = box.center().y() - (symbol + textHeight) / 2;
    paintObjectSymbol(painter, QRectF(box.center().x() - symbol / 2, top, symbol, symbol),
        problem ? ObjectSymbol::Error : ObjectSymbol::Globe,
        problem ? QColor(0xFFE74C3C) : QColor(255, 255, 255, 150));
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 190));
    const QRectF textBox(box.left() + 12, top + symbol + 6, std::max(0.0, box.width() - 24), textHeight);
    painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, placeholderText());
}

} // namespace tamsorel
