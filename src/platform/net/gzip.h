#pragma once
// gzip compression of an answer body: zlib at level 9 with the gzip wrapper
// (window bits 31), memory level 9 and the default strategy.

#include <QByteArray>

namespace net {

// The data as a complete gzip stream. Throws std::runtime_error when zlib
// refuses (out of memory).
QByteArray gzipCompress(const QByteArray &data);

} // namespace net
