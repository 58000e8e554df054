#include "app/accounts/local_crypto.h"
#include "app/text/base64.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace orvanta {
namespace {

const std::string kKey = "0123456789abcdefghijABCDEFGHIJ"; // 30 characters, as configured

TEST(LocalCrypto, DecryptingTheEncodingGivesTheTextBack) {
    const LocalCrypto crypto(kKey);
    const std::vector<std::string> texts = {
        "", "{\"ann\":{\"password_hash\":\"x\",\"role\":\"student\"}}",
        "Gr\u00fc\u00dfe \u2014 \u65e5\u672c\u8a9e \U0001F600",
        std::string(100, 'z'), // longer than the key, so the key is reused
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(crypto.decrypt(crypto.encrypt(text)), text);
    }
    EXPECT_EQ(crypto.encrypt(""), "");
}

TEST(LocalCrypto, EncodesXorWithTheKeyThenBase64) {
    // 'a'^'k' = 0x0A, 'b'^'k' = 0x09, 'c'^'k' = 0x08.
    EXPECT_EQ(LocalCrypto("k").encrypt("abc"), "CgkI");
    // Byte 30 is combined with key byte 0 again: the key followed by its own
    // first character XORs to 31 zero bytes.
    EXPECT_EQ(LocalCrypto(kKey).encrypt(kKey + kKey[0]), base64Encode(std::string(31, '\0')));
    // Standard alphabet and "=" padding, no line breaks, for any length.
    const std::string encoded = LocalCrypto(kKey).encrypt(std::string(200, '\xC3'));
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    EXPECT_EQ(encoded.size() % 4, 0u);
}

TEST(LocalCrypto, DecryptIgnoresSurroundingWhiteSpace) {
    EXPECT_EQ(LocalCrypto("k").decrypt(" \n\tCgkI\r\n "), "abc");
}

TEST(LocalCrypto, DecryptRefusesWhatItCannotDecode) {
    const LocalCrypto crypto("k");
    const std::vector<std::string> malformed = {
        "CgkI!",                                                     // not in the alphabet
        "Cgk",                                                       // missing padding
        "Cg kI",                                                     // white space inside
        "CgkI====",                                                  // padding beyond the data
        base64Encode(std::string(1, static_cast<char>(0xFF ^ 'k'))), // decodes to a lone 0xFF byte
    };
    for (const std::string& text : malformed) {
        SCOPED_TRACE(text);
        EXPECT_THROW(crypto.decrypt(text), LocalCryptoError);
    }
}

TEST(LocalCrypto, RefusesAnEmptyKey) {
    EXPECT_THROW(LocalCrypto(""), std::invalid_argument);
}

} // namespace
} // namespace orvanta
