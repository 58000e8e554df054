#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvanta {

// Raised when a hash cannot be computed (libsodium unusable, or the memory the
// cost asks for is not available).
class PasswordHashError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Argon2id password hashes in libsodium's self-describing text form
// ("$argon2id$v=19$m=...,t=...,p=1$salt$hash"), so a hash made with one cost
// still verifies after the cost has changed.
class PasswordHasher {
public:
    struct Cost {
        unsigned long long opsLimit;
        std::size_t memLimit;
    };
    // libsodium's "interactive" limits (64 MiB, 2 passes): a sign-in stays
    // well under a second while guessing offline stays expensive.
    static Cost interactive();
    // The smallest limits libsodium accepts; only for tests, where the hash
    // itself is not what is being tested.
    static Cost minimum();

    explicit PasswordHasher(Cost cost = interactive());

    // A fresh salt every time, so equal passwords give different hashes.
    // Throws PasswordHashError.
    std::string hash(std::string_view password) const;
    // False for a wrong password and for a text that is not a hash.
    static bool verify(std::string_view hash, std::string_view password);
    // Constant-time comparison, for passwords still stored as they were typed.
    static bool equalPasswords(std::string_view stored, std::string_view given);

private:
    Cost cost_;
};

} // namespace orvanta
