#include "app/text/base64.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <random>
#include <string>

namespace orvanta {
namespace {

// Every length and tail, every byte value: the same text as libsodium's encoder,
// and back to the same bytes.
TEST(Base64Test, AgreesWithLibsodiumAndDecodesBack) {
    std::mt19937 random(11);
    for (std::size_t size = 0; size <= 300; ++size) {
        Bytes bytes(size);
        for (std::uint8_t& b : bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        std::string expected(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
        sodium_bin2base64(expected.data(), expected.size(), bytes.data(), size,
                          sodium_base64_VARIANT_ORIGINAL);
        expected.pop_back();
        const std::string text = base64Encode(bytes.data(), bytes.size());
        ASSERT_EQ(text, expected) << size;
        ASSERT_EQ(base64Decode(text), bytes) << size;
    }
}

} // namespace
} // namespace orvanta
