#pragma once

#include "app/accounts/local_crypto.h"
#include "app/accounts/page.h"
#include "app/accounts/password_hasher.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanta {

class BiometricArming;
class PreferencesStore;

// One account: texts under names, in the order they were set. Names other than
// "password_hash", "password" and "role" come from the stored form and are
// carried along untouched.
class UserEntry {
public:
    using Field = std::pair<std::string, std::string>;

    UserEntry() = default;
    UserEntry(std::initializer_list<Field> fields) : fields_(fields) {}

    const std::string* find(std::string_view name) const;
    // Replaces the value in place, or appends the field.
    void set(std::string_view name, std::string value);
    void erase(std::string_view name);
    std::optional<std::string> role() const;
    const std::vector<Field>& fields() const { return fields_; }

private:
    std::vector<Field> fields_;
};

// What a role may do. A missing role and any role text other than "owner",
// "admin" and "student" get the rights of the last kind.
struct RoleRights {
    Page startPage = Page::Import;
    bool mayOpenBuilderFromRail = true;
    bool mayEditExam = false;
    bool seesAllResults = false;
    bool mayClearResults = false;
    // Deletes every login's attempts older than a day: the owner only.
    bool mayDeleteOldResults = false;
    // Gives logins extra time on their attempts.
    bool mayGiveExtraTime = false;
    std::string roleOfCreatedLogins;
    // The roles a login this user creates may be given, roleOfCreatedLogins
    // first; a single one leaves nothing to choose.
    std::vector<std::string> rolesOfCreatedLogins;

    static RoleRights of(const std::optional<std::string>& role);
};

struct SignInOutcome {
    bool signedIn = false;
    // The user id exactly as it was given to signIn.
    std::string userId;
    std::optional<std::string> role;
    Page startPage = Page::Import;
    // Empty on success.
    std::string notice;
};

struct CreateLoginOutcome {
    bool created = false;
    // False when the store refused the table; the login still works until the
    // program ends.
    bool saved = false;
    std::string userId;
    std::string role;
    std::string notice;
};

// The accounts of this computer: the built-in owner account "Admin", which
// lives only in memory, and the logins created here, stored under
// "local_users_encrypted" as the LocalCrypto encoding of one compact JSON
// object (user id -> object of text members). Passwords are stored as
// Argon2id hashes under "password_hash". Entries read with a plain "password"
// (written by earlier versions) still sign in; load() rewrites the stored table
// with hashes at once, and when the store refuses that, the next save or
// successful sign-in tries again.
class UserTable {
public:
    using Users = std::vector<std::pair<std::string, UserEntry>>;

    static constexpr const char* kStoreKey = "local_users_encrypted";
    static constexpr const char* kOwnerId = "Admin";
    static constexpr const char* kOwnerRole = "owner";
    static constexpr const char* kInvalidCredentials = "Invalid credentials";
    static constexpr const char* kEnterBoth = "Enter both UserID and password";
    static constexpr const char* kAlreadyExists = "That UserID already exists";
    // A login's extra time on every attempt, in percent of the time limit, kept as
    // one more text of its entry (earlier versions carry it along untouched).
    static constexpr const char* kExtraTimeField = "extra_time_percent";
    static constexpr std::int64_t kExtraTimeChoices[] = {100, 125, 150, 200};

    // The logins of a decoded table text, in stored order: each member but
    // "Admin" whose value is an object, its values as texts (any other value
    // in its compact JSON form, null as "null"). Nothing when the text is not
    // a JSON object. What load() adds. `plainPasswordSeen`, when given, is set
    // when any member (the owner's too) still holds a plain "password".
    static std::optional<Users> parseTable(std::string_view decodedText,
                                           bool* plainPasswordSeen = nullptr);

    UserTable(PreferencesStore& store, LocalCrypto crypto, std::string ownerPassword,
              PasswordHasher hasher = PasswordHasher());

    // Adds the stored logins. A stored value that cannot be decoded or is not a
    // JSON object is ignored, and kept under a key of its own by the next save
    // rather than overwritten; a stored "Admin" entry is never taken. A stored
    // table holding a plain password is saved again at once, with hashes.
    void load();
    // Stores every login but the owner account; false when the store refused it.
    bool save();

    // Exact, case-sensitive look-up.
    const UserEntry* find(std::string_view userId) const;
    // The login's extra time: one of kExtraTimeChoices, 100 when it has none or
    // an entry holds anything else.
    std::int64_t extraTimePercent(std::string_view userId) const;
    // Gives a stored login extra time (100 takes it away) and saves the table;
    // false, and nothing changes, for the owner account, an unknown login or a
    // value that is no choice. `saved` tells whether the store took it.
    bool setExtraTimePercent(std::string_view userId, std::int64_t percent, bool* saved = nullptr);
    const std::vector<std::pair<std::string, UserEntry>>& users() const { return users_; }

    // Looks the user id up as given, then trimmed, and checks the password
    // exactly (never trimmed). On success arms biometric sign-in for the user
    // before returning; a failure to arm does not stop the sign-in.
    SignInOutcome signIn(std::string_view userId, std::string_view password,
                         BiometricArming& arming);
    // Adds a login created by a user with `creatorRole` (the dialog's texts as
    // typed), saves the table and disarms biometric sign-in. The login gets
    // `chosenRole` when the creator may give it, else the creator's default.
    CreateLoginOutcome createLogin(std::string_view userIdText, std::string_view password,
                                   const std::optional<std::string>& creatorRole,
                                   BiometricArming& arming,
                                   const std::optional<std::string>& chosenRole = std::nullopt);

private:
    UserEntry* findMutable(std::string_view userId);
    bool passwordMatches(const UserEntry& entry, std::string_view password) const;
    bool keepUnreadableAside();

    PreferencesStore& store_;
    LocalCrypto crypto_;
    PasswordHasher hasher_;
    std::vector<std::pair<std::string, UserEntry>> users_;
    bool loaded_ = false;
    // The stored table still holds a plain password: saved again when it can be.
    bool plainPasswordStored_ = false;
    std::optional<std::string> unreadable_;
};

} // namespace orvanta
