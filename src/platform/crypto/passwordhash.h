#pragma once
// User passwords, kept as salted slow hashes: a stored value is checked
// against a typed password without anything ever being deciphered, so the
// database never holds a password that could be read back.
//
// A blank stored value means "no password": it matches only the empty
// password. The empty password is therefore stored blank, never hashed, so
// that "has no password" can be told from the column alone.

#include <QString>
#include <stdexcept>

namespace crypto {

// Raised when the hashing library cannot start or runs out of memory.
class PasswordHashError : public std::runtime_error {
public:
    explicit PasswordHashError(const char *what) : std::runtime_error(what) {}
};

// The value to store for a password: blank for the empty password, else a
// fresh salted hash in the one-line form that carries its own algorithm,
// salt and cost ("$argon2id$..."). Two calls for the same password give
// different values. Throws PasswordHashError.
QString hashPassword(const QString &password);

// The cost of the hashes hashPassword makes from then on. The program
// always hashes at Interactive (a log-in waits a fraction of a second, a
// guesser pays as much for every guess); only a test main sets Minimum, so
// that the many hashes of a test run are quick. A hash records its own
// cost, so verifyPassword checks a hash of either cost.
enum class PasswordHashCost { Interactive, Minimum };
void setPasswordHashCost(PasswordHashCost cost);

// True when the password matches the stored value. A stored value that is
// neither blank nor a hash this layer made matches nothing.
bool verifyPassword(const QString &stored, const QString &password);

// True when the stored value is a hash made by hashPassword (not blank, not
// anything else).
bool isPasswordHash(const QString &stored);

// True when the stored value stands for "no password".
bool isBlankPassword(const QString &stored);

} // namespace crypto
