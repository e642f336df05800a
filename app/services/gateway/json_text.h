#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

namespace tamsorel {

// A compact JSON object whose keys keep the given order (QJsonObject sorts
// them), for stored records and request bodies that are read by people too.
QByteArray orderedJsonObject(const QList<QPair<QString, QJsonValue>> &fields);

} // namespace tamsorel
