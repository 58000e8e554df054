// The decoded text of the stored user table, encoded as the store holds it and
// read by UserTable::load. Checked: the owner account "Admin" is never taken
// from the store; the logins read are exactly what UserTable::parseTable gives
// (nothing for a text that is not UTF-8 or not a JSON object); a save keeps an
// unreadable value aside instead of losing it, turns every plain password into
// a hash that verifies it (in the field's place) and keeps every other field;
// what was saved reads back the same and saves again to the same text.

#include "app/accounts/local_crypto.h"
#include "app/accounts/password_hasher.h"
#include "app/accounts/user_table.h"
#include "app/text/text_util.h"
#include "tests/support/in_memory_preferences_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace orvanta;

const std::string kKey = "k3y-of-thirty-printable-chars!";
const std::string kOwnerPassword = "Owner-Pass-14c";

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

UserTable tableOn(PreferencesStore& prefs) {
    // The cheapest hash: what is checked here is the table, not the hash.
    UserTable table(prefs, LocalCrypto(kKey), kOwnerPassword,
                    PasswordHasher(PasswordHasher::minimum()));
    table.load();
    return table;
}

bool isOwner(const std::pair<std::string, UserEntry>& user) {
    return user.first == UserTable::kOwnerId &&
           user.second.fields() ==
               std::vector<UserEntry::Field>{{"password", kOwnerPassword}, {"role", "owner"}};
}

// The entry as a save must have written it.
void requireSavedForm(const UserEntry& before, const UserEntry& after) {
    const std::string* plain = before.find("password");
    if (plain == nullptr) {
        require(after.fields() == before.fields());
        return;
    }
    std::vector<UserEntry::Field> expected;
    for (const auto& [name, value] : before.fields()) {
        if (name != "password") {
            expected.emplace_back(name, value);
        } else if (before.find("password_hash") == nullptr) {
            const std::string* hash = after.find("password_hash");
            require(hash != nullptr && PasswordHasher::verify(*hash, *plain));
            expected.emplace_back("password_hash", *hash);
        }
    }
    require(after.fields() == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view decoded(reinterpret_cast<const char*>(data), size);
    const LocalCrypto crypto(kKey);
    const std::string stored = crypto.encrypt(decoded);

    InMemoryPreferencesStore prefs;
    prefs.setString(UserTable::kStoreKey, stored);
    UserTable table = tableOn(prefs);

    const std::optional<UserTable::Users> expected =
        text::isValidUtf8(decoded) ? UserTable::parseTable(decoded) : std::nullopt;
    // Nothing stored (an empty table encodes to an empty text) is no unreadable value.
    const bool readable = expected.has_value() || decoded.empty();
    const UserTable::Users& users = table.users();
    require(!users.empty() && isOwner(users.front()));
    require(users.size() == 1 + (expected ? expected->size() : 0));
    for (std::size_t i = 1; i < users.size(); ++i) {
        require(users[i].first != UserTable::kOwnerId);
        require(users[i].first == (*expected)[i - 1].first);
        // A plain password is rewritten as a hash as soon as the table is read.
        requireSavedForm((*expected)[i - 1].second, users[i].second);
        require(table.find(users[i].first) == &users[i].second);
    }
    const UserTable::Users before = users;

    require(table.save());
    const std::string asideKey = std::string(UserTable::kStoreKey) + ".unreadable-1";
    require(readable ? !prefs.getString(asideKey) : prefs.getString(asideKey) == stored);
    require(prefs.values().size() == (readable ? 1u : 2u));
    // The owner account is never stored.
    const std::string saved = prefs.getString(UserTable::kStoreKey).value();
    const std::optional<UserTable::Users> written = UserTable::parseTable(crypto.decrypt(saved));
    require(written.has_value() && written->size() == before.size() - 1);

    UserTable later = tableOn(prefs);
    require(later.users().size() == before.size());
    require(isOwner(later.users().front()));
    for (std::size_t i = 1; i < before.size(); ++i) {
        require(later.users()[i].first == before[i].first);
        requireSavedForm(before[i].second, later.users()[i].second);
    }
    require(later.save());
    require(prefs.getString(UserTable::kStoreKey) == saved);
    require(prefs.values().size() == (readable ? 1u : 2u));
    return 0;
}
