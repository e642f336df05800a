#pragma once

#include <QByteArray>

#include <stdexcept>

namespace tamsorel {

class GzipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True when the bytes start with the gzip magic number.
bool isGzip(const QByteArray &bytes);

// Inflates a complete gzip stream. Raises GzipError for a truncated or
// corrupt stream, and when the output would pass `maxOutputBytes` (a
// compressed file can claim any size; a panel must not run out of memory).
QByteArray gunzip(const QByteArray &compressed, qsizetype maxOutputBytes = 256 * 1024 * 1024);

} // namespace tamsorel
