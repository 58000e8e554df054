#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace orvanta {

// Raised by LocalCrypto::decrypt for text that is not Base64 or does not decode
// to UTF-8. The message never contains the text itself.
class LocalCryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The at-rest encoding of the user table: the UTF-8 bytes XOR-ed with the key
// (restarting at key byte 0 for every call), then standard Base64 with padding.
// It only keeps the table from being readable at a glance; the passwords in it
// are protected by being stored as hashes, not by this.
class LocalCrypto {
public:
    // The key is the configured local users key; it must not be empty.
    explicit LocalCrypto(std::string key);

    std::string encrypt(std::string_view text) const;
    // White space around the text is ignored. Throws LocalCryptoError.
    std::string decrypt(std::string_view text) const;

private:
    std::string xorWithKey(std::string_view bytes) const;

    std::string key_;
};

} // namespace orvanta
