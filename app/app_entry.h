#pragma once

#include <QStringList>

class QMainWindow;

namespace tamsorel {
class ChannelRegistry;
}

#if defined(_WIN32)
#define TAMSOREL_APP_EXPORT __declspec(dllexport)
#else
#define TAMSOREL_APP_EXPORT __attribute__((visibility("default")))
#endif

// The application library's one entry. The host hands over its command-line
// arguments (everything after the program name), the channel registry on
// which it registered its plug-ins, and the window to build the app into.
// Returns false when the app could not be built; the host then exits with 1.
TAMSOREL_APP_EXPORT bool tamsorelAppMain(const QStringList &arguments, tamsorel::ChannelRegistry &channels,
                                         QMainWindow &window);
