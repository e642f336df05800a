#include "app_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerAssets()
{
    Q_INIT_RESOURCE(assets);
}

namespace tamsorel {

void initAppResources()
{
    static const bool registered = [] {
        registerAssets();
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace tamsorel
