#pragma once
// Detached Ed25519 signatures: whether downloaded content is exactly what
// the holder of the signing key published.

#include <QByteArray>

namespace crypto {

// True only when Signature (64 bytes) is a valid signature of Message by
// the holder of PublicKey (32 bytes); false for any other size.
bool verifyDetachedSignature(const QByteArray &Message, const QByteArray &Signature, const QByteArray &PublicKey);

} // namespace crypto
