#pragma once

#include <QByteArrayView>

namespace tamsorel {

// The offset of the first byte that breaks UTF-8 (a stray continuation byte,
// a truncated or overlong sequence, a surrogate, a code point past
// U+10FFFF), or -1 when all of `bytes` is well-formed UTF-8.
qsizetype firstInvalidUtf8Offset(QByteArrayView bytes);

} // namespace tamsorel
