/*
 * Scans bytes once from the start and stops at the first sequence that is not well-formed UTF-8.
 * ASCII runs are skipped a word at a time, and each multibyte sequence is checked by its lead
 * byte.
 */
#include "models/utf8_validation.h"

#include <cstring>

namespace tamsorel {

qsizetype firstInvalidUtf8Offset(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        // Project documents are mostly ASCII: skip it eight bytes at a time.
        if (size - i >= 8) {
            quint64 word;
            std::memcpy(&word, data + i, sizeof(word));
            // Any byte with its top bit set breaks the mask test. memcpy avoids an unaligned read,
            // and byte order does not matter because the mask is the same in every byte.
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = data[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80; // allowed range of the second byte
        unsigned char high = 0xbf;
        // The leads 0xc0 and 0xc1 could only start overlong forms, so they fall to the else branch
        // below, as do 0xf5 and above.
        if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            if (lead == 0xe0)
                low = 0xa0; // overlong
            else if (lead == 0xed)
                high = 0x9f; // surrogates
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            if (lead == 0xf0)
                low = 0x90; // overlong
            else if (lead == 0xf4)
                high = 0x8f; // past U+10FFFF
        } else {
            return i;
        }
        // A sequence cut off at the end is reported at its lead byte.
        if (size - i < length)
            return i;
        // Only the second byte has a narrowed range. E0 80 80 fails here because 0x80 is below
        // 0xa0, and the offset of E0 is returned.
        if (data[i + 1] < low || data[i + 1] > high)
            return i;
        for (int k = 2; k < length; ++k) {
            if ((data[i + k] & 0xc0) != 0x80)
                return i;
        }
        i += length;
    }
    return -1;
}

} // namespace tamsorel
