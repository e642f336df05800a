/*
 * Makes a CanvasServices complete by filling each missing service with a default, so drawing code
 * can use the shared pointers and callbacks without null checks.
 */
#include "rendering/canvas_services.h"

#include "rendering/clipart_resolver.h"
#include "services/live/system_values.h"
#include "services/platform/clock.h"

#include <QDebug>
#include <QDialog>

namespace tamsorel {

// Takes the services by value and returns the filled copy; anything the caller set is kept as it
// is.
CanvasServices CanvasServices::completed(CanvasServices services)
{
    if (!services.systemValues)
        services.systemValues = std::make_shared<SystemValues>();
    if (!services.clock)
        services.clock = Clock::system();
    if (!services.clipart)
        services.clipart = std::make_shared<const ClipartResolver>();
    if (!services.showMessage)
        services.showMessage = [](const QString &text) { qDebug().noquote() << text; };
    if (!services.showDialog) {
        services.showDialog = [](QDialog *dialog) {
            // The dialog then deletes itself once closed, and open() returns at once instead of
            // running a local event loop.
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
        };
    }
    return services;
}

} // namespace tamsorel
