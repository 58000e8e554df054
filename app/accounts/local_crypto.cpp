/*
 * Masks text by XOR-ing each byte with the key, repeating the key as needed, and wraps the result
 * in Base64. decrypt reverses this and refuses input that is not Base64 or does not unmask to
 * UTF-8.
 */
#include "app/accounts/local_crypto.h"

#include "app/text/base64.h"
#include "app/text/text_util.h"

#include <utility>

namespace orvanta {

// The empty-key check is also what keeps xorWithKey's `i % key_.size()` from dividing by zero.
LocalCrypto::LocalCrypto(std::string key) : key_(std::move(key)) {
    if (key_.empty()) {
        throw std::invalid_argument("The local users key must not be empty");
    }
}

// XOR undoes itself, so this one function both masks and unmasks. Example: with key "ab", the
// bytes of "xyz" are XOR-ed with a, b and then a again.
std::string LocalCrypto::xorWithKey(std::string_view bytes) const {
    std::string out(bytes);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char>(out[i] ^ key_[i % key_.size()]);
    }
    return out;
}

std::string LocalCrypto::encrypt(std::string_view text) const {
    return base64Encode(xorWithKey(text));
}

std::string LocalCrypto::decrypt(std::string_view text) const {
    const auto bytes = base64Decode(text::trimView(text));
    if (!bytes) {
        throw LocalCryptoError("The stored user table is not valid Base64");
    }
    std::string plain =
        xorWithKey(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!text::isValidUtf8(plain)) {
        throw LocalCryptoError("The stored user table does not decode to UTF-8 text");
    }
    return plain;
}

} // namespace orvanta
