/*
 * Reads a screenshot request from an environment value and runs one capture of a child widget.
 * parse rejects only a missing or malformed size field, and problem() checks the scale later. The
 * harness sets the child to the requested logical size and starts its single-shot timer on the
 * first show. When the timer fires, it renders the child into an image at the requested pixel
 * ratio, writes it as a PNG and calls the exit callback with 0 or 1.
 */
#include "screenshot.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QShowEvent>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <limits>

namespace tamsorel {

std::optional<ShotSpec> ShotSpec::fromEnvironment(const QProcessEnvironment &environment)
{
    return parse(environment.value(QStringLiteral("TAMSOREL_SHOT")));
}

std::optional<ShotSpec> ShotSpec::parse(const QString &value)
{
    if (value.isEmpty())
        return std::nullopt;
    // A value without a "|" is not a request at all, so nothing is captured.
    const QStringList fields = value.split(QLatin1Char('|'));
    if (fields.size() < 2)
        return std::nullopt;

    static const QRegularExpression sizePattern(QStringLiteral("^(\\d+)x(\\d+)@([\\d.]+)$"));
    const auto match = sizePattern.match(fields[1].trimmed());
    if (!match.hasMatch())
        return std::nullopt;

    bool scaleOk = false;
    ShotSpec spec;
    spec.path = fields[0];
    // Width and height are not checked for zero here. capture reports an empty size instead.
    spec.width = match.captured(1).toDouble();
    spec.height = match.captured(2).toDouble();
    spec.scale = match.captured(3).toDouble(&scaleOk);
    // A size field of the right form is a screenshot request even when its
    // scale is unusable ("0", "1.2.3"): the request then fails loudly rather
    // than leaving whoever waits for the picture waiting.
    if (!scaleOk)
        spec.scale = std::numeric_limits<double>::quiet_NaN();

    if (fields.size() >= 3) {
        bool delayOk = false;
        // An unreadable delay keeps the default of 8 seconds, and a negative one becomes 0.
        const int seconds = fields[2].trimmed().toInt(&delayOk);
        if (delayOk)
            spec.delay = std::chrono::seconds(std::max(seconds, 0));
    }
    return spec;
}

ScreenshotHarness::ScreenshotHarness(ShotSpec spec, QWidget *child, QWidget *parent, Exit exit)
    : QWidget(parent), m_spec(std::move(spec)), m_child(child), m_timer(new QTimer(this)), m_exit(std::move(exit))
{
    setObjectName(QStringLiteral("screenshot-harness"));
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    // Without a callback, the run ends by leaving the application's event loop with the given
    // code.
    if (!m_exit)
        m_exit = [](int code) { QCoreApplication::exit(code); };

    // The box has the requested size whatever the window's size is; what lies
    // beyond the window is still laid out and captured.
    m_child->setParent(this);
    m_child->setGeometry(0, 0, int(std::lround(m_spec.width)), int(std::lround(m_spec.height)));

    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ScreenshotHarness::captureAndExit);
}

void ScreenshotHarness::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget can be shown more than once. The flag makes sure the timer starts only on the first
    // show.
    if (m_started)
        return;
    m_started = true;
    // Nothing to wait for when the request cannot succeed.
    m_timer->start(m_spec.problem().isEmpty() ? m_spec.delay : std::chrono::seconds(0));
}

QString ShotSpec::problem() const
{
    if (!std::isfinite(scale) || scale <= 0)
        return QStringLiteral("the scale must be a number above 0");
    return {};
}

QString ScreenshotHarness::capture()
{
    if (const QString problem = m_spec.problem(); !problem.isEmpty())
        return problem;
    // Example: 360x640 at scale 2.5 gives a 900x1600 image. The pixel ratio set below makes the
    // child paint in its 360x640 logical units.
    const int pixelWidth = int(std::lround(m_spec.width * m_spec.scale));
    const int pixelHeight = int(std::lround(m_spec.height * m_spec.scale));
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return QStringLiteral("the capture size %1x%2 is empty").arg(pixelWidth).arg(pixelHeight);

    QImage image(pixelWidth, pixelHeight, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QStringLiteral("cannot allocate a %1x%2 image").arg(pixelWidth).arg(pixelHeight);
    image.setDevicePixelRatio(m_spec.scale);
    image.fill(Qt::black);
    m_child->render(&image, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);

    // QSaveFile replaces the path only on commit, so a failed encode leaves any earlier file at
    // that path untouched.
    QSaveFile file(m_spec.path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(m_spec.path, file.errorString());
    if (!image.save(&file, "PNG"))
        return QStringLiteral("cannot encode the PNG for %1").arg(m_spec.path);
    if (!file.commit())
        return QStringLiteral("cannot write %1: %2").arg(m_spec.path, file.errorString());
    return {};
}

void ScreenshotHarness::captureAndExit()
{
    QString error;
    // Exceptions are turned into error text, so the exit callback is still called and the run does
    // not hang.
    try {
        error = capture();
    } catch (const std::exception &failure) {
        error = QString::fromLocal8Bit(failure.what());
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "screenshot failed: %s\n", error.toLocal8Bit().constData());
        std::fflush(stderr);
        m_exit(1);
        return;
    }
    m_exit(0);
}

} // namespace tamsorel
