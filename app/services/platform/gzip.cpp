/*
 * Detects gzip by its two magic bytes and inflates a whole stream with zlib in 64 KiB chunks,
 * raising GzipError on truncation, corruption or output past the limit.
 */
#include "gzip.h"

#include <zlib.h>

namespace tamsorel {

bool isGzip(const QByteArray &bytes)
{
    return bytes.size() >= 2 && quint8(bytes[0]) == 0x1f && quint8(bytes[1]) == 0x8b;
}

QByteArray gunzip(const QByteArray &compressed, qsizetype maxOutputBytes)
{
    z_stream stream{};
    // 16 + MAX_WBITS: expect a gzip header and trailer, not raw zlib.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw GzipError("cannot start the gzip decoder");

    QByteArray output;
    char buffer[64 * 1024];
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof(buffer);
        // When input runs out before the stream's end, inflate reports Z_BUF_ERROR, read here as
        // truncated data.
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&stream);
            throw GzipError(status == Z_BUF_ERROR ? "the gzip data ends too early" : "the gzip data is corrupt");
        }
        output.append(buffer, qsizetype(sizeof(buffer) - stream.avail_out));
        // Checked after each chunk, so output can pass the limit by up to one chunk before the
        // error.
        if (output.size() > maxOutputBytes) {
            inflateEnd(&stream);
            throw GzipError("the gzip data expands beyond the size limit");
        }
    }
    inflateEnd(&stream);
    return output;
}

} // namespace tamsorel
