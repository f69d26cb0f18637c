#pragma once
// The maker's signing key as the tests stand in for it: a fresh Ed25519
// key pair whose public half is the installation's UpdatePublicKey, and
// Base64 signatures made with its secret half.

#include "platform/settings/settings.h"

#include <QByteArray>
#include <QString>
#include <sodium.h>
#include <stdexcept>

namespace testsupport {

class MakerKey {
public:
    MakerKey()
    {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium could not start");
        crypto_sign_keypair(m_public, m_secret);
        settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\UpdatePublicKey"),
                             QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(m_public), sizeof m_public).toBase64()));
    }
    // The detached signature of Bytes, in Base64.
    QByteArray signatureOf(const QByteArray &Bytes) const
    {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char *>(Bytes.constData()),
                             quint64(Bytes.size()), m_secret);
        return QByteArray(reinterpret_cast<const char *>(signature), sizeof signature).toBase64();
    }

private:
    unsigned char m_public[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_secret[crypto_sign_SECRETKEYBYTES];
};

} // namespace testsupport
