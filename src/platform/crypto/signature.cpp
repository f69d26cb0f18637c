/*
 * Checks a detached Ed25519 signature with libsodium and answers only yes or no, so a library that
 * cannot start counts as a failed check.
 */
#include "signature.h"

#include <sodium.h>

namespace crypto {

bool verifyDetachedSignature(const QByteArray &Message, const QByteArray &Signature, const QByteArray &PublicKey)
{
    if (sodium_init() < 0)
        return false;
    // The verify call takes these two as bare pointers and reads fixed sizes, so a shorter array
    // would be read past its end.
    if (Signature.size() != crypto_sign_BYTES || PublicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(Signature.constData()),
                                       reinterpret_cast<const unsigned char *>(Message.constData()),
                                       static_cast<unsigned long long>(Message.size()),
                                       reinterpret_cast<const unsigned char *>(PublicKey.constData()))
           == 0;
}

} // namespace crypto
