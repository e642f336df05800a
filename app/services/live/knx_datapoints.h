#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tamsorel {

// Datapoint types arrive in whatever form a project's designer typed them
// ("DPT 9.001", "dpt5", "1 bit", "2 byte float"); everything here first
// brings them to "main[.sub]" form. Nothing in this file raises: input that
// cannot be read gives nothing.

// "9.001", "5.001", "9", ...; a missing or unreadable type is "1.001".
QString normalizeDpt(const QString &dpt);

// The bytes of a raw telegram payload in hexadecimal text ("0C1A",
// "0x01 0x02", "0A0B|extra"). Text that reads as a decimal number and is not
// a run of at least four hex digits gives no bytes: "80" is the number 80.
QByteArray parseHexBytes(const QString &text);

// A live value as a number in the given datapoint type: numbers and bools
// pass through, raw payloads are decoded by the type's main number, and
// anything else falls back to the text read as a decimal number.
std::optional<double> decodeKnxTelegramValue(const QJsonValue &value, const QString &dpt);

} // namespace tamsorel
