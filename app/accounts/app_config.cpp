/*
 * Locates, reads, checks and creates the small JSON file that holds the owner account password and
 * the local users key. loadOrCreate is the entry point. A path that exists, or whose existence
 * cannot be checked, goes through readFile and parse, and anything unusable raises an
 * AppConfigError that names the file and the problem but never a value from it. A missing path
 * gets generate()'s random values, written owner-only to a temporary sibling and then linked into
 * place. libsodium must be initialised before any random text is drawn.
 */
#include "app/accounts/app_config.h"

#include "app/platform/atomic_file.h"
#include "app/platform/data_locations.h"
#include "app/text/json.h"
#include "app/text/json_reader.h"
#include "app/text/json_writer.h"
#include "app/text/text_util.h"

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace orvanta {

namespace fs = std::filesystem;

namespace {

// parse and toText both use these member names, so renaming one makes files written earlier
// unreadable.
constexpr const char* kOwnerPasswordKey = "owner_account_password";
constexpr const char* kLocalUsersKeyKey = "local_users_key";

// Easy to read aloud and to type: no 0/O, 1/l/I.
constexpr std::string_view kPasswordAlphabet =
    "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";

// sodium_init returns 1 when libsodium is already initialised, which is not below zero, so
// repeated calls are cheap and only a real failure throws.
void requireSodium() {
    if (sodium_init() < 0) {
        throw AppConfigError("The cryptography library could not be initialised");
    }
}

// randombytes_uniform gives an unbiased index in [0, alphabet.size()). libsodium must already be
// initialised and the alphabet must not be empty. Example: 14 draws from the 57 characters of
// kPasswordAlphabet.
std::string randomText(std::string_view alphabet, std::size_t length) {
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        out.push_back(alphabet[randombytes_uniform(static_cast<std::uint32_t>(alphabet.size()))]);
    }
    return out;
}

// Printable ASCII without the space (invisible at the ends) and without the
// two characters JSON would show escaped.
std::string keyAlphabet() {
    // '!' through '~' is 94 characters, and dropping the quote and the backslash leaves 92.
    std::string alphabet;
    for (char c = '!'; c <= '~'; ++c) {
        if (c != '"' && c != '\\') {
            alphabet.push_back(c);
        }
    }
    return alphabet;
}

// Accepts bytes 0x20 to 0x7E, so a space passes here although keyAlphabet never produces one.
// Where char is signed, every byte of a multi-byte UTF-8 character is negative and is rejected.
bool isPrintableAscii(std::string_view s) {
    for (char c : s) {
        if (c < 0x20 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

// Marked noreturn, so callers such as parse's textMember can rely on control never continuing
// after a refusal.
[[noreturn]] void refuse(const fs::path& path, const std::string& problem) {
    throw AppConfigError("The configuration file " + path.string() + " " + problem +
                         ". Correct it, or move it away to have a new one created at the next "
                         "start (logins stored under its local users key can then no longer be "
                         "read).");
}

// Binary mode passes the bytes to parse untranslated. errno is copied at once because building the
// message could change it. bad() catches a read that fails partway through.
AppConfig readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int error = errno;
        throw AppConfigError("The configuration file " + path.string() +
                             " cannot be read: " + std::strerror(error));
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        throw AppConfigError("The configuration file " + path.string() + " cannot be read");
    }
    return AppConfig::parse(content.str(), path);
}

// Written with permissions for the owner only from the start, so the secrets
// are never readable by others, not even for a moment.
bool writePrivately(const fs::path& path, std::string_view content) {
#ifdef _WIN32
    // The per-user application data folder is already private to the user.
    return writeFileAtomically(path, content);
#else
    // The umask is process-wide, so the owner-only mask is set just around the write and the
    // previous one is restored at once. The mode is then replaced with exactly owner read/write,
    // and a failure there counts as a failed write.
    const mode_t previous = ::umask(077);
    const bool written = writeFileAtomically(path, content);
    ::umask(previous);
    std::error_code ec;
    return written && (fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write,
                                       fs::perm_options::replace, ec),
                       !ec);
#endif
}

} // namespace

// The precedence is $ORVANTA_CONFIG (a file, not a folder), then APPDATA on Windows or
// XDG_CONFIG_HOME and then HOME elsewhere, and last the working directory. An empty value moves on
// to the next candidate. Example: with HOME=/home/a and no XDG_CONFIG_HOME, the result is
// /home/a/.config/orvanta.conf.
fs::path AppConfig::defaultPath() {
    if (auto file = environmentPath("ORVANTA_CONFIG"); !file.empty()) {
        return file;
    }
#ifdef _WIN32
    if (auto appData = environmentPath("APPDATA"); !appData.empty()) {
        return appData / "Orvanta" / "orvanta.conf";
    }
#else
    if (auto xdg = environmentPath("XDG_CONFIG_HOME"); !xdg.empty()) {
        return xdg / "orvanta.conf";
    }
    if (auto home = environmentPath("HOME"); !home.empty()) {
        return home / ".config" / "orvanta.conf";
    }
#endif
    return fs::current_path() / "orvanta.conf";
}

AppConfig AppConfig::generate() {
    requireSodium();
    AppConfig config;
    config.ownerAccountPassword = randomText(kPasswordAlphabet, kOwnerPasswordLength);
    config.localUsersKey = randomText(keyAlphabet(), kLocalUsersKeyLength);
    return config;
}

std::string AppConfig::toText() const {
    Json object = Json::object();
    object[kOwnerPasswordKey] = ownerAccountPassword;
    object[kLocalUsersKeyKey] = localUsersKey;
    return toJsonText(object, JsonStyle::Indented2) + "\n";
}

// Checks run in this order: UTF-8, JSON, top-level object, both members present as non-empty
// strings, then a printable-ASCII key. Extra members are ignored. Only the key is limited to
// ASCII; the password may hold any UTF-8. Example:
// {"owner_account_password":"x","local_users_key":"é"} parses as JSON but is refused at the last
// check.
AppConfig AppConfig::parse(const std::string& content, const fs::path& path) {
    if (!text::isValidUtf8(content)) {
        refuse(path, "is not UTF-8 text");
    }
    Json object;
    try {
        object = parseJson(content);
    } catch (const JsonParseError&) {
        // The parser's message may quote the text, and the text holds secrets.
        refuse(path, "is not valid JSON");
    }
    if (!object.is_object()) {
        refuse(path, "does not hold a JSON object");
    }
    const auto textMember = [&](const char* name) {
        const auto it = object.find(name);
        if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
            refuse(path, std::string("needs a non-empty text \"") + name + "\"");
        }
        return it->get<std::string>();
    };
    AppConfig config;
    config.ownerAccountPassword = textMember(kOwnerPasswordKey);
    config.localUsersKey = textMember(kLocalUsersKeyKey);
    if (!isPrintableAscii(config.localUsersKey)) {
        refuse(path, std::string("may hold only printable ASCII characters in \"") +
                         kLocalUsersKeyKey + "\"");
    }
    return config;
}

// A failed existence check also takes the read path, so the real error is reported and nothing is
// created over a file that may exist.
AppConfig::Loaded AppConfig::loadOrCreate(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec) || ec) {
        return {readFile(path), path, false};
    }
    // generate() runs first because it initialises libsodium, which the temporary name's
    // randomText needs.
    const AppConfig fresh = generate();
    // Written beside the target and linked into place: linking fails instead of
    // replacing a file that another start of the program created meanwhile.
    fs::path temp = path;
    // The random 12-hex-digit suffix keeps two starts running at the same time from writing the
    // same temporary file.
    temp += ".new-" + randomText("0123456789abcdef", 12);
    if (!writePrivately(temp, fresh.toText())) {
        fs::remove(temp, ec);
        throw AppConfigError("The configuration file " + path.string() + " cannot be created");
    }
    // Unlike rename, create_hard_link fails when the target already exists. If another start
    // created the file first, its values are read and this start's values are discarded, so both
    // starts end up with the same key.
    fs::create_hard_link(temp, path, ec);
    if (ec) {
        std::error_code existsError;
        if (fs::exists(path, existsError)) {
            fs::remove(temp, ec);
            return {readFile(path), path, false};
        }
        // File systems without hard links.
        fs::rename(temp, path, ec);
        if (ec) {
            const std::string reason = ec.message();
            fs::remove(temp, ec);
            throw AppConfigError("The configuration file " + path.string() +
                                 " cannot be created: " + reason);
        }
        return {fresh, path, true};
    }
    // After the link succeeds, two names point at one file; removing the temporary name leaves
    // only the target.
    fs::remove(temp, ec);
    return {fresh, path, true};
}

} // namespace orvanta
