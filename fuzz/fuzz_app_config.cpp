// Any bytes as the configuration file, read by AppConfig::parse. Checked: the
// only error is AppConfigError, naming the file; a file that is accepted holds
// two non-empty texts, the owner password UTF-8 and the local users key
// printable ASCII that LocalCrypto takes; what was read writes back to a file
// that reads the same and writes the same again.

#include "app/accounts/app_config.h"
#include "app/accounts/local_crypto.h"
#include "app/text/text_util.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using namespace orvanta;

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool isPrintableAscii(std::string_view s) {
    for (const char c : s) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path path = "/fuzz/orvanta.conf";
    AppConfig config;
    try {
        config = AppConfig::parse(content, path);
    } catch (const AppConfigError& error) {
        const std::string_view message = error.what();
        require(message.starts_with("The configuration file " + path.string() + " "));
        return 0;
    } catch (...) {
        std::abort();
    }
    require(!config.ownerAccountPassword.empty() && !config.localUsersKey.empty());
    require(text::isValidUtf8(config.ownerAccountPassword));
    require(isPrintableAscii(config.localUsersKey));

    const std::string written = config.toText();
    AppConfig again;
    try {
        again = AppConfig::parse(written, path);
    } catch (...) {
        std::abort();
    }
    require(again.ownerAccountPassword == config.ownerAccountPassword);
    require(again.localUsersKey == config.localUsersKey);
    require(again.toText() == written);

    const LocalCrypto crypto(config.localUsersKey);
    // An accepted file is UTF-8, so it is a text the key encodes and decodes.
    require(crypto.decrypt(crypto.encrypt(content)) == content);
    return 0;
}
