/*
 * Writes a compact JSON object with keys in caller order. Each pair is serialized as a one-element
 * array to borrow QJsonDocument's escaping, and the pieces are then spliced together. Duplicate
 * keys are kept as given.
 */
#include "json_text.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tamsorel {

QByteArray orderedJsonObject(const QList<QPair<QString, QJsonValue>> &fields)
{
    QByteArray text = "{";
    for (const auto &[key, value] : fields) {
        if (text.size() > 1)
            text += ',';
        // A one-element array does the escaping; its brackets are cut off.
        const QByteArray pair = QJsonDocument(QJsonArray{key, value}).toJson(QJsonDocument::Compact);
        const QByteArray inner = pair.mid(1, pair.size() - 2);
        // keyEnd is the quoted key's length. For key "a" and value 1, inner is "a",1 and keyEnd is
        // 3, so the result is "a":1.
        const qsizetype keyEnd = QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact).size() - 2;
        text += inner.left(keyEnd) + ':' + inner.mid(keyEnd + 1);
    }
    return text + '}';
}

} // namespace tamsorel
