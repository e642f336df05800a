#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;

namespace tamsorel {

// A screenshot request taken from "TAMSOREL_SHOT": "path|WxH@scale[|delay]".
struct ShotSpec {
    QString path;
    double width = 0;
    double height = 0;
    double scale = 1;
    std::chrono::seconds delay{8};

    static std::optional<ShotSpec> fromEnvironment(
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    static std::optional<ShotSpec> parse(const QString &value);
    // Why this request cannot be captured; empty when it can.
    QString problem() const;

    bool operator==(const ShotSpec &) const = default;
};

// Lays the whole app out in a box of exactly the requested size, on black,
// and after the delay writes it as a PNG and ends the run: code 0 on success,
// code 1 with "screenshot failed: ..." on standard error otherwise.
class ScreenshotHarness final : public QWidget {
    Q_OBJECT
public:
    using Exit = std::function<void(int code)>;

    ScreenshotHarness(ShotSpec spec, QWidget *child, QWidget *parent = nullptr, Exit exit = {});

    // Renders and writes the picture; returns an error text, empty on success.
    QString capture();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void captureAndExit();

    ShotSpec m_spec;
    QWidget *m_child;
    QTimer *m_timer;
    Exit m_exit;
    bool m_started = false;
};

} // namespace tamsorel
