#include "models/clipart_image.h"

#include "models/json_reading.h"

namespace tamsorel {

ClipartImage ClipartImage::fromJson(const QJsonObject &entry, const JsonPath &path)
{
    // "name" and "category" only serve the configurator's library browser.
    json::checkTextKey(entry, QLatin1StringView("name"), path);
    json::checkTextKey(entry, QLatin1StringView("category"), path);
    ClipartImage image;
    json::readKey(entry, QLatin1StringView("id"), image.m_id, path);
    json::readKey(entry, QLatin1StringView("dataUrl"), image.m_dataUrl, path);
    return image;
}

} // namespace tamsorel
