#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

namespace tamsorel {

// The first screen of every run: a spinner on a plain page while the app
// decides where the user starts.
class BootstrapScreen final : public QWidget {
    Q_OBJECT
public:
    explicit BootstrapScreen(QWidget *parent = nullptr);

    // Demo mode is asked for with "TAMSOREL_DEMO" set to exactly "1".
    static bool demoRequested();

private:
    QCoro::Task<> startDemo();
};

} // namespace tamsorel
