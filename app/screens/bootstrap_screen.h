#pragma once

#include <QWidget>

namespace tamsorel {

// The first screen of every run: a spinner on a plain page while the app
// decides where the user starts.
class BootstrapScreen final : public QWidget {
    Q_OBJECT
public:
    explicit BootstrapScreen(QWidget *parent = nullptr);
};

} // namespace tamsorel
