/*
 * Wraps libsodium's Argon2id string hashing. hash produces a self-describing hash at the
 * configured cost, verify checks a password against any such string, and equalPasswords compares
 * plain texts in constant time. libsodium is initialised before each use that needs it.
 */
#include "app/accounts/password_hasher.h"

#include <sodium.h>

#include <string>

namespace orvanta {

namespace {

bool sodiumReady() {
    return sodium_init() >= 0;
}

} // namespace

PasswordHasher::Cost PasswordHasher::interactive() {
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHasher::Cost PasswordHasher::minimum() {
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

PasswordHasher::PasswordHasher(Cost cost) : cost_(cost) {}

std::string PasswordHasher::hash(std::string_view password) const {
    if (!sodiumReady()) {
        throw PasswordHashError("The cryptography library could not be initialised");
    }
    // libsodium writes a zero-terminated string into this fixed-size buffer, and a nonzero return
    // means no hash was produced.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.opsLimit, cost_.memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        throw PasswordHashError("Not enough memory to hash a password");
    }
    return std::string(out);
}

// Refuses empty text, text too long to fit libsodium's buffer, and text with an embedded zero
// before calling libsodium. Any of these could not be a hash libsodium produced.
bool PasswordHasher::verify(std::string_view hash, std::string_view password) {
    // libsodium reads the hash as a zero-terminated text of bounded length.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES ||
        hash.find('\0') != std::string_view::npos || !sodiumReady()) {
        return false;
    }
    // The copy guarantees the terminator, since a string_view need not be followed by one.
    const std::string terminated(hash);
    return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

bool PasswordHasher::equalPasswords(std::string_view stored, std::string_view given) {
    // Only the length leaks, and sodium_memcmp cannot compare texts of
    // different lengths anyway.
    if (stored.size() != given.size()) {
        return false;
    }
    // Two empty passwords count as equal without calling sodium_memcmp.
    return stored.empty() || sodium_memcmp(stored.data(), given.data(), stored.size()) == 0;
}

} // namespace orvanta
