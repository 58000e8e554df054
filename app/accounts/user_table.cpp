/*
 * Keeps the local logins in memory, with the owner entry built first from the configured password,
 * and persists every other login as one encrypted JSON object under a single preferences key. load
 * decrypts and parses the stored table and merges it after the owner. If the stored value cannot
 * be read, load keeps it, and save moves it aside before overwriting it. save hashes any plain
 * password in memory and then writes the whole table again. Each entry is an ordered list of name
 * and value pairs, so a rewritten entry keeps its field order. signIn checks the hash or a legacy
 * plain password, arms biometric sign-in and reports the role's start page. createLogin limits the
 * new role to those the creator's role may grant.
 */
#include "app/accounts/user_table.h"

#include "app/accounts/biometric_arming.h"
#include "app/platform/preferences_store.h"
#include "app/text/json.h"
#include "app/text/json_reader.h"
#include "app/text/json_value.h"
#include "app/text/json_writer.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <exception>
#include <iterator>

namespace orvanta {

namespace {

constexpr std::string_view kPasswordHash = "password_hash";
// The plain password written by earlier versions.
constexpr std::string_view kLegacyPassword = "password";
constexpr std::string_view kRole = "role";

std::string memberText(const Json& value) {
    // Not textOf's fallback: a stored null reads back as the text "null".
    return value.is_null() ? std::string("null") : json::textOf(&value);
}

// Fields appear in the order items() yields them; set appends each new name.
UserEntry entryFromJson(const Json& object) {
    UserEntry entry;
    for (const auto& [name, value] : object.items()) {
        entry.set(name, memberText(value));
    }
    return entry;
}

// Replaces a plain password by its hash, keeping the field's place.
void hashLegacyPassword(UserEntry& entry, const PasswordHasher& hasher) {
    // There are three cases: no plain password, so nothing happens; a plain password beside a
    // hash, so the plain one is dropped; or a plain password alone, which is hashed and renamed in
    // place. Example: role, password, extra becomes role, password_hash, extra. hash() may throw
    // before anything changes, which leaves the entry as it was.
    const std::string* plain = entry.find(kLegacyPassword);
    if (plain == nullptr) {
        return;
    }
    if (entry.find(kPasswordHash) != nullptr) {
        // The hash is what sign-in checks; the leftover plain text must go.
        entry.erase(kLegacyPassword);
        return;
    }
    std::string hash = hasher.hash(*plain);
    // The copy lets the values be moved out while the entry itself stays intact until the final
    // assignment.
    std::vector<UserEntry::Field> fields = entry.fields();
    UserEntry rewritten;
    for (auto& [name, value] : fields) {
        if (name == kLegacyPassword) {
            rewritten.set(kPasswordHash, std::move(hash));
        } else {
            rewritten.set(name, std::move(value));
        }
    }
    entry = std::move(rewritten);
}

} // namespace

// A linear search that returns the first field with that name, or null.
const std::string* UserEntry::find(std::string_view name) const {
    const auto it = std::find_if(fields_.begin(), fields_.end(),
                                 [&](const Field& f) { return f.first == name; });
    return it == fields_.end() ? nullptr : &it->second;
}

// Replaces the value of an existing name in its current position; otherwise appends the field at
// the end.
void UserEntry::set(std::string_view name, std::string value) {
    const auto it = std::find_if(fields_.begin(), fields_.end(),
                                 [&](const Field& f) { return f.first == name; });
    if (it != fields_.end()) {
        it->second = std::move(value);
    } else {
        fields_.emplace_back(std::string(name), std::move(value));
    }
}

// Removes every field with that name.
void UserEntry::erase(std::string_view name) {
    std::erase_if(fields_, [&](const Field& f) { return f.first == name; });
}

std::optional<std::string> UserEntry::role() const {
    const std::string* role = find(kRole);
    return role != nullptr ? std::optional<std::string>(*role) : std::nullopt;
}

// Owner and admin get every right, may create admin or student logins (admin by default), and only
// the owner may delete old results. A student may not open the builder from the rail and creates
// only students. Any other role, or none, creates logins of its own role, or student when there is
// no role. Fields not set here keep RoleRights' defaults.
RoleRights RoleRights::of(const std::optional<std::string>& role) {
    RoleRights rights;
    if (role == "owner" || role == "admin") {
        rights.startPage = Page::Builder;
        rights.mayEditExam = true;
        rights.seesAllResults = true;
        rights.mayClearResults = true;
        rights.mayGiveExtraTime = true;
        rights.roleOfCreatedLogins = "admin";
        rights.rolesOfCreatedLogins = {"admin", "student"};
        rights.mayDeleteOldResults = role == "owner";
        return rights;
    } else if (role == "student") {
        rights.mayOpenBuilderFromRail = false;
        rights.roleOfCreatedLogins = "student";
    } else {
        rights.roleOfCreatedLogins = role.value_or("student");
    }
    rights.rolesOfCreatedLogins = {rights.roleOfCreatedLogins};
    return rights;
}

// The owner entry is placed first. parseTable skips the owner id, so a stored table can never
// replace this entry.
UserTable::UserTable(PreferencesStore& store, LocalCrypto crypto, std::string ownerPassword,
                     PasswordHasher hasher)
    : store_(store), crypto_(std::move(crypto)), hasher_(hasher) {
    // The owner's password comes from the configuration file at every start
    // and is never saved, so it is held as given rather than hashed.
    users_.emplace_back(kOwnerId,
                        UserEntry{{std::string(kLegacyPassword), std::move(ownerPassword)},
                                  {std::string(kRole), kOwnerRole}});
}

// load resets its flags first, so calling it again re-reads the store. An absent or
// whitespace-only value leaves only the entries already in memory.
void UserTable::load() {
    loaded_ = true;
    unreadable_.reset();
    plainPasswordStored_ = false;
    const std::string stored = store_.getString(kStoreKey).value_or(std::string());
    if (text::trimView(stored).empty()) {
        return;
    }
    std::optional<Users> parsed;
    try {
        // decrypt throws on bad Base64 or UTF-8, and parseTable returns nothing for bad JSON.
        // Either way the stored text is kept as unreadable.
        parsed = parseTable(crypto_.decrypt(stored), &plainPasswordStored_);
    } catch (const std::exception&) {
    }
    if (!parsed) {
        // Likely a table written under another local users key; keeping it
        // lets it be recovered with that key.
        unreadable_ = stored;
        return;
    }
    // A stored entry replaces an in-memory one with the same id; otherwise it is appended in
    // stored order.
    for (auto& [userId, entry] : *parsed) {
        if (UserEntry* existing = findMutable(userId)) {
            *existing = std::move(entry);
        } else {
            users_.emplace_back(std::move(userId), std::move(entry));
        }
    }
    if (plainPasswordStored_) {
        // A plain password must not stay on disk. When the store refuses the
        // table, the entries still sign in and the next save tries again.
        save();
    }
}

// Values that are not objects are skipped silently. The plain-password flag is set before the
// owner is skipped, so a stored owner entry with a password also triggers the rewrite, which drops
// that entry.
std::optional<UserTable::Users> UserTable::parseTable(std::string_view decodedText,
                                                      bool* plainPasswordSeen) {
    Json parsed;
    try {
        parsed = parseJson(decodedText);
    } catch (const JsonParseError&) {
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        return std::nullopt;
    }
    Users users;
    for (const auto& [userId, value] : parsed.items()) {
        if (!value.is_object()) {
            continue;
        }
        if (value.contains(kLegacyPassword) && plainPasswordSeen != nullptr) {
            *plainPasswordSeen = true;
        }
        if (userId == kOwnerId) {
            continue;
        }
        users.emplace_back(userId, entryFromJson(value));
    }
    return users;
}

// Moves the unreadable value aside once, before save overwrites the key. If that fails, the
// overwrite is blocked.
bool UserTable::keepUnreadableAside() {
    if (!unreadable_) {
        return true;
    }
    if (!keepValueAside(store_, kStoreKey, *unreadable_)) {
        return false;
    }
    unreadable_.reset();
    return true;
}

// Loads first if needed, so stored entries not yet read are not lost when the key is overwritten.
// Hashing changes users_ in memory even if the later write fails. The plain-password flag is
// cleared only after a successful write.
bool UserTable::save() {
    if (!loaded_) {
        load();
    }
    Json table = Json::object();
    try {
        for (auto& [userId, entry] : users_) {
            if (userId == kOwnerId) {
                continue;
            }
            hashLegacyPassword(entry, hasher_);
            Json object = Json::object();
            for (const auto& [name, value] : entry.fields()) {
                object[name] = value;
            }
            table[userId] = std::move(object);
        }
    } catch (const PasswordHashError&) {
        // A plain password is never written; the entries stay usable in memory.
        return false;
    }
    if (!keepUnreadableAside()) {
        return false;
    }
    if (!store_.setString(kStoreKey, crypto_.encrypt(toJsonText(table, JsonStyle::Compact)))) {
        return false;
    }
    plainPasswordStored_ = false;
    return true;
}

const UserEntry* UserTable::find(std::string_view userId) const {
    const auto it = std::find_if(users_.begin(), users_.end(),
                                 [&](const auto& user) { return user.first == userId; });
    return it == users_.end() ? nullptr : &it->second;
}

// A missing, unparsable or unlisted value reads as 100. Example: a stored "abc" gives 100.
std::int64_t UserTable::extraTimePercent(std::string_view userId) const {
    const UserEntry* entry = find(userId);
    const std::string* value = entry != nullptr ? entry->find(kExtraTimeField) : nullptr;
    if (value == nullptr) {
        return 100;
    }
    const std::optional<std::int64_t> percent = text::parseWholeNumber(*value);
    for (const std::int64_t choice : kExtraTimeChoices) {
        if (percent == choice) {
            return choice;
        }
    }
    return 100;
}

// The owner and unknown users are refused, and so is any percent not among the choices. 100 is
// stored as the field's absence. A true result means the change was made in memory; *saved reports
// whether it reached the store.
bool UserTable::setExtraTimePercent(std::string_view userId, std::int64_t percent, bool* saved) {
    const auto& choices = kExtraTimeChoices;
    UserEntry* entry = userId == kOwnerId ? nullptr : findMutable(userId);
    if (entry == nullptr ||
        std::find(std::begin(choices), std::end(choices), percent) == std::end(choices)) {
        return false;
    }
    if (percent == 100) {
        entry->erase(kExtraTimeField);
    } else {
        entry->set(kExtraTimeField, std::to_string(percent));
    }
    const bool stored = save();
    if (saved != nullptr) {
        *saved = stored;
    }
    return true;
}

// Reuses the const lookup; the entry belongs to this table, which is not const here.
UserEntry* UserTable::findMutable(std::string_view userId) {
    return const_cast<UserEntry*>(std::as_const(*this).find(userId));
}

// A hash takes precedence, so a leftover plain password is never checked when a hash exists.
bool UserTable::passwordMatches(const UserEntry& entry, std::string_view password) const {
    if (const std::string* hash = entry.find(kPasswordHash)) {
        return PasswordHasher::verify(*hash, password);
    }
    if (const std::string* plain = entry.find(kLegacyPassword)) {
        return PasswordHasher::equalPasswords(*plain, password);
    }
    return false;
}

// The id as typed is tried first, then trimmed: " bob " finds "bob" when no " bob " entry exists.
// An unknown user and a wrong password give the same notice. The returned userId is the untrimmed
// text, while arming gets the trimmed one.
SignInOutcome UserTable::signIn(std::string_view userId, std::string_view password,
                                BiometricArming& arming) {
    const std::string_view trimmed = text::trimView(userId);
    const UserEntry* entry = find(userId);
    if (entry == nullptr) {
        entry = find(trimmed);
    }
    SignInOutcome outcome;
    if (entry == nullptr || !passwordMatches(*entry, password)) {
        outcome.notice = kInvalidCredentials;
        return outcome;
    }
    arming.arm(trimmed, password);
    outcome.signedIn = true;
    outcome.userId = std::string(userId);
    outcome.role = entry->role();
    outcome.startPage = RoleRights::of(outcome.role).startPage;
    // Retries the rewrite of a plain password that load could not save.
    if (plainPasswordStored_) {
        // The rewrite at load failed; a sign-in is the latest it may happen.
        save();
    }
    return outcome;
}

// The id is trimmed before the empty and duplicate checks. A chosen role is used only when the
// creator may grant it; otherwise the default role applies. Example: a student creator choosing
// "admin" gets a "student" login. created is true even when the save fails, and saved reports the
// save. Biometric sign-in is disarmed afterwards.
CreateLoginOutcome UserTable::createLogin(std::string_view userIdText, std::string_view password,
                                          const std::optional<std::string>& creatorRole,
                                          BiometricArming& arming,
                                          const std::optional<std::string>& chosenRole) {
    CreateLoginOutcome outcome;
    const std::string userId = text::trim(userIdText);
    if (userId.empty() || password.empty()) {
        outcome.notice = kEnterBoth;
        return outcome;
    }
    if (find(userId) != nullptr) {
        outcome.notice = kAlreadyExists;
        return outcome;
    }
    const RoleRights rights = RoleRights::of(creatorRole);
    const auto& allowed = rights.rolesOfCreatedLogins;
    const std::string role =
        chosenRole && std::find(allowed.begin(), allowed.end(), *chosenRole) != allowed.end()
            ? *chosenRole
            : rights.roleOfCreatedLogins;
    // Held as typed only until save() below replaces it by its hash.
    users_.emplace_back(userId, UserEntry{{std::string(kLegacyPassword), std::string(password)},
                                          {std::string(kRole), role}});
    outcome.created = true;
    outcome.saved = save();
    arming.disarm();
    outcome.userId = userId;
    outcome.role = role;
    outcome.notice =
        "Encrypted local login created for " + userId + " with " + role + " privileges.";
    return outcome;
}

} // namespace orvanta
