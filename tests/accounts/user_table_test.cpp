/*
 * Tests UserTable, the local login list stored as encrypted compact JSON under
 * UserTable::kStoreKey, using in-memory preferences, a fake credential store, LocalCrypto under a
 * fixed 30-character key and the cheapest PasswordHasher cost. load decrypts and parses the stored
 * text, lists the owner id "Admin" first with the configured password, drops any stored entry
 * under that id, and rewrites plain passwords as hashes straight away. signIn, createLogin,
 * setExtraTimePercent and save then work on the in-memory entries and write back. Tests decrypt
 * the stored text themselves to check exactly what was written, and RoleRights maps a role to a
 * start page and permissions.
 */
#include "app/accounts/biometric_arming.h"
#include "app/accounts/local_crypto.h"
#include "app/accounts/password_hasher.h"
#include "app/accounts/user_table.h"
#include "app/text/base64.h"
#include "app/text/json_reader.h"
#include "tests/support/fake_credential_store.h"
#include "tests/support/in_memory_preferences_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvanta {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Exactly 30 characters, the length of a configured key.
const std::string kKey = "k3y-of-thirty-printable-chars!";
// The configured owner password, 14 characters like a generated one.
const std::string kOwnerPassword = "Owner-Pass-14c";

// Keys in the object's own order; the expectations below rely on Json keeping insertion order.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// Ids in table order, where the owner comes first.
std::vector<std::string> idsOf(const UserTable& table) {
    std::vector<std::string> ids;
    for (const auto& [id, entry] : table.users()) {
        ids.push_back(id);
    }
    return ids;
}

class UserTableTest : public ::testing::Test {
protected:
    InMemoryPreferencesStore preferences;
    FakeCredentialStore credentials;
    BiometricArming arming{preferences, credentials};
    LocalCrypto crypto{kKey};

    // A table as the shell has it after start-up, reading what is stored now.
    UserTable startedTable() {
        UserTable table(preferences, crypto, kOwnerPassword,
                        PasswordHasher(PasswordHasher::minimum()));
        table.load();
        return table;
    }
    void storeTableJson(const std::string& json) {
        // Writes the encrypted text directly, bypassing UserTable, to set up a stored state.
        preferences.setString(UserTable::kStoreKey, crypto.encrypt(json));
    }
    std::string storedPlainText() const {
        // value() throws if nothing is stored, which fails the test.
        return crypto.decrypt(preferences.getString(UserTable::kStoreKey).value());
    }
    Json storedTable() const { return parseJson(storedPlainText()); }
    static std::string hashOf(const std::string& password) {
        return PasswordHasher(PasswordHasher::minimum()).hash(password);
    }
};

// ---- Sign-in ------------------------------------------------------------

TEST_F(UserTableTest, OwnerSignsInWithTheConfiguredPasswordOnly) {
    UserTable table = startedTable();

    const SignInOutcome owner = table.signIn("Admin", kOwnerPassword, arming);
    EXPECT_TRUE(owner.signedIn);
    EXPECT_EQ(owner.userId, "Admin");
    EXPECT_EQ(owner.role, "owner");
    // The owner starts on the Builder page, which is index 0 in the RoleRights cases.
    EXPECT_EQ(owner.startPage, Page::Builder);
    EXPECT_EQ(owner.notice, "");

    // Password comparison is exact: a trailing space, a change of case or an empty password is
    // rejected, and so is the id in lower case.
    for (const std::string& password :
         {kOwnerPassword + " ", std::string("owner-pass-14c"), std::string()}) {
        const SignInOutcome wrong = table.signIn("Admin", password, arming);
        EXPECT_FALSE(wrong.signedIn);
        EXPECT_EQ(wrong.notice, "Invalid credentials");
    }
    EXPECT_FALSE(table.signIn("admin", kOwnerPassword, arming).signedIn);
}

TEST_F(UserTableTest, SignInLooksUpAsGivenThenTrimmedAndComparesPasswordsExactly) {
    // The stored entries are: a hashed one, a legacy plain password with a trailing space, an id
    // with spaces around it, one without a password, one without a role, and one whose role is a
    // number.
    storeTableJson(R"({"ann":{"password_hash":")" + hashOf("s3cret") +
                   R"(","role":"student"},)"
                   R"("legacy":{"password":"old pw ","role":"admin"},)"
                   R"(" spaced ":{"password_hash":")" +
                   hashOf("sp") +
                   R"(","role":"teacher"},)"
                   R"("nopass":{"role":"admin"},)"
                   R"("norole":{"password_hash":")" +
                   hashOf("nr") +
                   R"("},)"
                   R"("numrole":{"password_hash":")" +
                   hashOf("n1") + R"(","role":1}})");
    UserTable table = startedTable();

    struct Case {
        std::string userId;
        std::string password;
        bool signedIn;
        std::optional<std::string> role;
        int startPage;
    };
    // Lookup tries the id as given, then trimmed: " spaced " matches its own key, while " ann "
    // falls back to "ann". A numeric role reads as the text "1", a missing role gives nullopt, and
    // only "admin" starts on page 0.
    const std::vector<Case> cases = {
        {"ann", "s3cret", true, "student", 1},
        {" ann ", "s3cret", true, "student", 1}, // found through the trimmed id
        {"ann", "s3cret ", false, {}, 1},        // the password is never trimmed
        {"ann", "S3CRET", false, {}, 1},
        {"Ann", "s3cret", false, {}, 1}, // ids are case-sensitive
        {"legacy", "old pw ", true, "admin", 0},
        {"legacy", "old pw", false, {}, 1},
        {" spaced ", "sp", true, "teacher", 1}, // the untrimmed key is found first
        {"nopass", "", false, {}, 1},
        {"norole", "nr", true, std::nullopt, 1},
        {"numrole", "n1", true, "1", 1},
        {"nobody", "s3cret", false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.userId + "' / '" + c.password + "'");
        const SignInOutcome outcome = table.signIn(c.userId, c.password, arming);
        EXPECT_EQ(outcome.signedIn, c.signedIn);
        if (c.signedIn) {
            // The outcome echoes the id as typed, not the trimmed id used to find the entry.
            EXPECT_EQ(outcome.userId, c.userId); // as passed, not trimmed
            EXPECT_EQ(outcome.role, c.role);
            EXPECT_EQ(indexOf(outcome.startPage), c.startPage);
            EXPECT_EQ(outcome.notice, "");
        } else {
            EXPECT_EQ(outcome.notice, "Invalid credentials");
        }
    }
}

TEST_F(UserTableTest, SuccessfulSignInArmsBiometricsForTheTrimmedUser) {
    storeTableJson(R"({"ann":{"password_hash":")" + hashOf("s3cret") +
                   R"(","role":"student"},"empty":{"password_hash":")" + hashOf("") +
                   R"(","role":"student"}})");
    UserTable table = startedTable();

    EXPECT_FALSE(table.signIn("ann", "wrong", arming).signedIn);
    // A failed sign-in does not arm, so the flag is still unset.
    EXPECT_EQ(preferences.getBool(BiometricArming::kReadyKey), std::nullopt);

    ASSERT_TRUE(table.signIn(" ann ", "s3cret", arming).signedIn);
    EXPECT_EQ(preferences.getBool(BiometricArming::kReadyKey), true);
    EXPECT_EQ(preferences.getString(BiometricArming::kLastUserKey), "ann");
    EXPECT_EQ(credentials.secrets().at("biometric_password_ann"), "s3cret");

    // An empty stored password signs in but is not worth remembering.
    preferences.setBool(BiometricArming::kReadyKey, false);
    EXPECT_TRUE(table.signIn("empty", "", arming).signedIn);
    EXPECT_EQ(preferences.getBool(BiometricArming::kReadyKey), false);
    EXPECT_EQ(preferences.getString(BiometricArming::kLastUserKey), "ann");
}

TEST_F(UserTableTest, SignInSucceedsEvenWhenBiometricArmingFails) {
    UserTable table = startedTable();
    credentials.failWrites();
    // An arming failure does not affect the sign-in result.
    EXPECT_TRUE(table.signIn("Admin", kOwnerPassword, arming).signedIn);
}

// ---- Loading ------------------------------------------------------------

TEST_F(UserTableTest, LoadKeepsEntryTextsAndOrderAndNeverTakesAStoredAdmin) {
    // The stored "Admin" entry and the non-object entry are dropped. The others keep their stored
    // order after the owner, and non-string values become their compact JSON text.
    storeTableJson(R"({"zed":{"note":"first","password_hash":"h","role":"student"},)"
                   R"("Admin":{"password":"stolen","role":"owner"},)"
                   R"("broken":"not an object",)"
                   R"("odd":{"n":5,"f":1.5,"b":true,"z":null,"a":[1],"o":{"k":"v"}},)"
                   R"("amy":{"role":"admin"}})");
    UserTable table = startedTable();

    EXPECT_THAT(idsOf(table), ElementsAre("Admin", "zed", "odd", "amy"));
    EXPECT_FALSE(table.signIn("Admin", "stolen", arming).signedIn);
    EXPECT_TRUE(table.signIn("Admin", kOwnerPassword, arming).signedIn);

    const UserEntry* odd = table.find("odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_THAT(odd->fields(),
                ElementsAre(std::pair<std::string, std::string>{"n", "5"},
                            std::pair<std::string, std::string>{"f", "1.5"},
                            std::pair<std::string, std::string>{"b", "true"},
                            std::pair<std::string, std::string>{"z", "null"},
                            std::pair<std::string, std::string>{"a", "[1]"},
                            std::pair<std::string, std::string>{"o", R"({"k":"v"})"}));
    EXPECT_THAT(table.find("zed")->fields(),
                ElementsAre(std::pair<std::string, std::string>{"note", "first"},
                            std::pair<std::string, std::string>{"password_hash", "h"},
                            std::pair<std::string, std::string>{"role", "student"}));
}

TEST_F(UserTableTest, AnUnreadableStoredTableLeavesTheOwnerAndIsKeptAsideBeforeASave) {
    struct Case {
        std::string name;
        std::string stored;
    };
    // Each stored text is unreadable in its own way: bad Base64, a different key, truncated JSON,
    // an array, or bytes that decrypt to a lone 0xFF byte, which is not valid UTF-8.
    const std::vector<Case> cases = {
        {"not Base64", "%%%not base64%%%"},
        {"another key", LocalCrypto("another-key-of-thirty-chars!!!")
                            .encrypt(R"({"ann":{"password":"x","role":"admin"}})")},
        {"not JSON", crypto.encrypt("{\"ann\":")},
        {"a JSON array", crypto.encrypt(R"([{"ann":{}}])")},
        {"not UTF-8", base64Encode(std::string(1, static_cast<char>(0xFF ^ kKey[0])))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InMemoryPreferencesStore store;
        store.setString(UserTable::kStoreKey, c.stored);
        UserTable table(store, crypto, kOwnerPassword, PasswordHasher(PasswordHasher::minimum()));
        table.load();
        EXPECT_THAT(idsOf(table), ElementsAre("Admin"));
        // Loading an unreadable table never overwrites or deletes it.
        EXPECT_EQ(store.getString(UserTable::kStoreKey), c.stored); // loading deletes nothing

        // The first save moves the unreadable text to the "local_users_encrypted.unreadable-1" key
        // before writing. The new table holds only the created login, because the owner is never
        // stored.
        ASSERT_TRUE(table.createLogin("bob", "pw", "owner", arming).saved);
        EXPECT_EQ(store.getString("local_users_encrypted.unreadable-1"), c.stored);
        EXPECT_THAT(keysOf(parseJson(crypto.decrypt(*store.getString(UserTable::kStoreKey)))),
                    ElementsAre("bob"));
    }
}

TEST_F(UserTableTest, NothingOrOnlyWhiteSpaceStoredMeansOnlyTheOwner) {
    // An absent, empty or whitespace-only value gives the owner alone. Saving then writes "{}" and
    // sets nothing aside, since there was nothing to keep.
    for (const std::optional<std::string>& stored :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>(" \n\t ")}) {
        InMemoryPreferencesStore store;
        if (stored) {
            store.setString(UserTable::kStoreKey, *stored);
        }
        UserTable table(store, crypto, kOwnerPassword, PasswordHasher(PasswordHasher::minimum()));
        table.load();
        EXPECT_THAT(idsOf(table), ElementsAre("Admin"));
        ASSERT_TRUE(table.save());
        EXPECT_EQ(store.getString("local_users_encrypted.unreadable-1"), std::nullopt);
        EXPECT_EQ(crypto.decrypt(*store.getString(UserTable::kStoreKey)), "{}");
    }
}

// ---- Saving and migration -----------------------------------------------

TEST_F(UserTableTest, SavedFormHoldsHashesOnlyAndSurvivesARestart) {
    storeTableJson(R"({"Admin":{"password":"x"},"ann":{"note":"kept","password":"legacy-pw",)"
                   R"("role":"student","extra":"7"}})");
    {
        UserTable table = startedTable();
        // The table is destroyed at the end of this scope, so everything checked afterwards comes
        // from the store.
        ASSERT_TRUE(table.createLogin("bob", "bob-pw", "owner", arming).saved);
    }

    const std::string plain = storedPlainText();
    EXPECT_THAT(plain, Not(HasSubstr("legacy-pw")));
    EXPECT_THAT(plain, Not(HasSubstr("bob-pw")));
    EXPECT_THAT(plain, Not(HasSubstr(kOwnerPassword)));
    EXPECT_THAT(plain, Not(HasSubstr("\"password\"")));
    EXPECT_THAT(plain, Not(HasSubstr(" "))); // compact

    const Json stored = parseJson(plain);
    EXPECT_THAT(keysOf(stored), ElementsAre("ann", "bob"));
    // The hash takes the place of the old "password" member, so "extra" stays last and "note"
    // first.
    EXPECT_THAT(keysOf(stored["ann"]), ElementsAre("note", "password_hash", "role", "extra"));
    EXPECT_THAT(keysOf(stored["bob"]), ElementsAre("password_hash", "role"));
    // A login created by the owner gets the admin role.
    EXPECT_EQ(stored["bob"]["role"], "admin");
    for (const auto& [id, entry] : stored.items()) {
        for (const auto& [name, value] : entry.items()) {
            EXPECT_TRUE(value.is_string()) << id << "." << name;
        }
        EXPECT_THAT(entry["password_hash"].get<std::string>(), StartsWith("$argon2id$"));
    }

    UserTable restarted = startedTable();
    EXPECT_TRUE(restarted.signIn("ann", "legacy-pw", arming).signedIn);
    EXPECT_TRUE(restarted.signIn("bob", "bob-pw", arming).signedIn);
    EXPECT_FALSE(restarted.signIn("bob", "legacy-pw", arming).signedIn);
    EXPECT_EQ(*restarted.find("ann")->find("note"), "kept");
}

TEST_F(UserTableTest, AHashTakesPrecedenceOverALeftoverPlainPassword) {
    // When both members exist, the hash decides and the leftover plain password is dropped at the
    // next save.
    storeTableJson(R"({"ann":{"password":"old","password_hash":")" + hashOf("new") +
                   R"(","role":"admin"}})");
    UserTable table = startedTable();
    EXPECT_FALSE(table.signIn("ann", "old", arming).signedIn);
    EXPECT_TRUE(table.signIn("ann", "new", arming).signedIn);

    ASSERT_TRUE(table.save());
    EXPECT_THAT(keysOf(storedTable()["ann"]), ElementsAre("password_hash", "role"));
    EXPECT_TRUE(startedTable().signIn("ann", "new", arming).signedIn);
}

TEST_F(UserTableTest, LoadingRewritesPlainPasswordsAsHashesAtOnce) {
    struct Case {
        std::string name;
        std::string stored;
        std::vector<std::string> ids;
        std::vector<std::pair<std::string, std::string>> signIns; // all must work
    };
    const std::vector<Case> cases = {
        {"one plain entry among hashed ones",
         R"({"ann":{"note":"kept","password":"legacy-pw","role":"student","extra":"7"},)"
         R"("bob":{"password_hash":")" +
             hashOf("bob-pw") + R"(","role":"admin"}})",
         {"ann", "bob"},
         {{"ann", "legacy-pw"}, {"bob", "bob-pw"}}},
        {"only plain entries",
         R"({"c1":{"password":"one"},"c2":{"role":"admin","password":" two "}})",
         {"c1", "c2"},
         {{"c1", "one"}, {"c2", " two "}}},
        {"a leftover plain password beside a hash",
         R"({"dee":{"password":"old","password_hash":")" + hashOf("new") + R"("}})",
         {"dee"},
         {{"dee", "new"}}},
        {"a plain password under the owner's id, which is never taken",
         R"({"Admin":{"password":"stolen"},"eve":{"password_hash":")" + hashOf("e") + R"("}})",
         {"eve"},
         {{"eve", "e"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case; arming and startedTable keep referring to this same member
        // object.
        preferences = InMemoryPreferencesStore();
        storeTableJson(c.stored);
        UserTable table = startedTable();

        // Written at load, before anyone signs in or creates a login.
        const std::string plain = storedPlainText();
        EXPECT_THAT(plain, Not(HasSubstr("\"password\"")));
        EXPECT_THAT(plain, Not(HasSubstr("legacy-pw")));
        EXPECT_THAT(plain, Not(HasSubstr("stolen")));
        const Json stored = parseJson(plain);
        EXPECT_EQ(keysOf(stored), c.ids);
        for (const auto& [id, entry] : stored.items()) {
            EXPECT_THAT(entry.value("password_hash", std::string()), StartsWith("$argon2id$"))
                << id;
        }

        UserTable restarted = startedTable();
        for (const auto& [id, password] : c.signIns) {
            EXPECT_TRUE(table.signIn(id, password, arming).signedIn) << id;
            EXPECT_TRUE(restarted.signIn(id, password, arming).signedIn) << id;
            // Appending a character fails, so the stored hash verifies the exact password.
            EXPECT_FALSE(restarted.signIn(id, password + "x", arming).signedIn) << id;
        }
    }
    // The other members keep their texts and places.
    preferences = InMemoryPreferencesStore();
    // Loading alone migrates the entry while keeping its other members' order and texts.
    storeTableJson(cases[0].stored);
    startedTable();
    EXPECT_THAT(keysOf(storedTable()["ann"]),
                ElementsAre("note", "password_hash", "role", "extra"));
    EXPECT_EQ(storedTable()["ann"]["extra"], "7");
}

TEST_F(UserTableTest, APlainPasswordTheStoreRefusesToRewriteIsRewrittenLater) {
    const std::string legacy = R"({"ann":{"password":"legacy-pw","role":"admin"}})";
    const std::string legacyStored = crypto.encrypt(legacy);

    // Retried by the first successful sign-in, not by a failed one.
    preferences.setString(UserTable::kStoreKey, legacyStored);
    // Every write fails during load: the stored text stays as it was, while the hashed entry is
    // still usable in memory.
    preferences.failAllWrites();
    UserTable table = startedTable();
    EXPECT_EQ(preferences.getString(UserTable::kStoreKey), legacyStored) << "nothing is lost";
    EXPECT_TRUE(table.signIn("ann", "legacy-pw", arming).signedIn) << "usable in memory";
    preferences.failAllWrites(false);
    // A failed sign-in does not retry the rewrite; the next successful sign-in writes the hashed
    // form.
    EXPECT_FALSE(table.signIn("ann", "wrong", arming).signedIn);
    EXPECT_EQ(preferences.getString(UserTable::kStoreKey), legacyStored);
    EXPECT_TRUE(table.signIn("ann", "legacy-pw", arming).signedIn);
    EXPECT_THAT(storedPlainText(), Not(HasSubstr("\"password\"")));
    EXPECT_THAT(keysOf(storedTable()["ann"]), ElementsAre("password_hash", "role"));
    EXPECT_TRUE(startedTable().signIn("ann", "legacy-pw", arming).signedIn);

    // Retried by the next save.
    preferences = InMemoryPreferencesStore();
    preferences.setString(UserTable::kStoreKey, legacyStored);
    // Only the table key refuses writes, so save returns false and even a successful sign-in
    // cannot rewrite it.
    preferences.failWritesTo(UserTable::kStoreKey);
    UserTable refused = startedTable();
    EXPECT_EQ(preferences.getString(UserTable::kStoreKey), legacyStored);
    EXPECT_FALSE(refused.save());
    EXPECT_EQ(preferences.getString(UserTable::kStoreKey), legacyStored);
    EXPECT_TRUE(refused.signIn("ann", "legacy-pw", arming).signedIn);
    EXPECT_EQ(preferences.getString(UserTable::kStoreKey), legacyStored);

    InMemoryPreferencesStore writable;
    writable.setString(UserTable::kStoreKey, legacyStored);
    UserTable later(writable, crypto, kOwnerPassword, PasswordHasher(PasswordHasher::minimum()));
    // Writes fail only while loading; the next save writes the hashed form.
    writable.failAllWrites();
    later.load();
    writable.failAllWrites(false);
    ASSERT_TRUE(later.save());
    const std::string rewritten = crypto.decrypt(writable.getString(UserTable::kStoreKey).value());
    EXPECT_THAT(rewritten, Not(HasSubstr("\"password\"")));
    EXPECT_THAT(rewritten, Not(HasSubstr("legacy-pw")));
    EXPECT_TRUE(later.signIn("ann", "legacy-pw", arming).signedIn);
}

TEST(PasswordHasher, ProductionCostHashesAreSaltedAndVerifyExactly) {
    // The cost used outside tests, once, to show libsodium accepts it.
    const std::string hash = PasswordHasher().hash("correct horse");
    EXPECT_THAT(hash, StartsWith("$argon2id$"));
    EXPECT_TRUE(PasswordHasher::verify(hash, "correct horse"));
    EXPECT_FALSE(PasswordHasher::verify(hash, "correct horse "));
    EXPECT_NE(PasswordHasher().hash("correct horse"), hash); // salted
    // An empty string or text that is not a hash never verifies, even against itself.
    EXPECT_FALSE(PasswordHasher::verify("", ""));
    EXPECT_FALSE(PasswordHasher::verify("not a hash", "not a hash"));
}

// ---- Creating logins -----------------------------------------------------

// Extra time is one more text of the login's entry: kept across a restart,
// taken away again by 100, and never given to the owner account, which is not
// stored, nor read from a value that is no choice.
TEST_F(UserTableTest, ExtraTimeIsKeptWithTheLoginAndSurvivesARestart) {
    // "175" is not an allowed choice, so that entry reads as 100.
    storeTableJson(R"({"ann":{"password":"pw","role":"student"},)"
                   R"("odd":{"password":"pw","extra_time_percent":"175"}})");
    {
        UserTable table = startedTable();
        EXPECT_EQ(table.extraTimePercent("ann"), 100);
        EXPECT_EQ(table.extraTimePercent("odd"), 100);
        EXPECT_EQ(table.extraTimePercent("nobody"), 100);
        bool saved = false;
        // 150 is accepted and reported as saved through the out parameter. 175, the owner id and
        // an unknown id are refused.
        ASSERT_TRUE(table.setExtraTimePercent("ann", 150, &saved));
        EXPECT_TRUE(saved);
        EXPECT_FALSE(table.setExtraTimePercent("ann", 175));
        EXPECT_FALSE(table.setExtraTimePercent(UserTable::kOwnerId, 200));
        EXPECT_FALSE(table.setExtraTimePercent("nobody", 200));
        EXPECT_EQ(table.extraTimePercent("ann"), 150);
        EXPECT_EQ(table.extraTimePercent(UserTable::kOwnerId), 100);
    }
    EXPECT_EQ(storedTable()["ann"]["extra_time_percent"], "150");
    UserTable restarted = startedTable();
    EXPECT_EQ(restarted.extraTimePercent("ann"), 150);
    EXPECT_TRUE(restarted.signIn("ann", "pw", arming).signedIn);
    // Setting 100 removes the member from the stored entry rather than storing "100".
    ASSERT_TRUE(restarted.setExtraTimePercent("ann", 100));
    EXPECT_FALSE(storedTable()["ann"].contains("extra_time_percent"));
}

TEST_F(UserTableTest, CreatedLoginsGetTheirRoleFromTheCreator) {
    struct Case {
        std::optional<std::string> creatorRole;
        std::string role;
    };
    // Owner and admin both create admins, a creator without a role creates students, and any other
    // role is passed on unchanged.
    const std::vector<Case> cases = {
        {"owner", "admin"},     {"admin", "admin"},        {"student", "student"},
        {"teacher", "teacher"}, {std::nullopt, "student"},
    };
    UserTable table = startedTable();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.creatorRole.value_or("(none)"));
        const std::string id = "user" + std::to_string(++n);
        const CreateLoginOutcome outcome = table.createLogin(id, "pw", c.creatorRole, arming);
        EXPECT_TRUE(outcome.created);
        EXPECT_TRUE(outcome.saved);
        EXPECT_EQ(outcome.role, c.role);
        EXPECT_EQ(outcome.notice,
                  "Encrypted local login created for " + id + " with " + c.role + " privileges.");
        EXPECT_EQ(table.find(id)->role(), c.role);
    }
    // Created logins are stored in creation order, and the owner is absent because it is never
    // stored.
    EXPECT_THAT(keysOf(storedTable()), ElementsAre("user1", "user2", "user3", "user4", "user5"));
}

// A chosen role is taken only from the roles the creator may give.
TEST_F(UserTableTest, AChosenRoleIsTakenOnlyWhenTheCreatorMayGiveIt) {
    struct Case {
        std::optional<std::string> creatorRole;
        std::optional<std::string> chosen;
        std::string role;
    };
    // A chosen role is used only if it is in the creator's rolesOfCreatedLogins; otherwise the
    // default applies. For example, an owner choosing "owner" gets "admin", and an admin choosing
    // "teacher" gets "admin".
    const std::vector<Case> cases = {
        {"owner", "student", "student"}, {"owner", "admin", "admin"},
        {"admin", "student", "student"}, {"admin", std::nullopt, "admin"},
        {"owner", "owner", "admin"},     {"admin", "teacher", "admin"},
        {"student", "admin", "student"}, {"teacher", "admin", "teacher"},
    };
    UserTable table = startedTable();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.creatorRole.value_or("(none)") + " choosing " + c.chosen.value_or("(none)"));
        const std::string id = "chosen" + std::to_string(++n);
        const CreateLoginOutcome outcome =
            table.createLogin(id, "pw", c.creatorRole, arming, c.chosen);
        EXPECT_EQ(outcome.role, c.role);
        EXPECT_EQ(table.find(id)->role(), c.role);
    }
    EXPECT_EQ(RoleRights::of("owner").rolesOfCreatedLogins,
              (std::vector<std::string>{"admin", "student"}));
    EXPECT_EQ(RoleRights::of(std::nullopt).rolesOfCreatedLogins,
              std::vector<std::string>{"student"});
}

TEST_F(UserTableTest, CreateLoginRefusesMissingTextsAndTakenIds) {
    UserTable table = startedTable();
    // The id is trimmed before storing, so only the trimmed id is found.
    ASSERT_TRUE(table.createLogin(" ann\t", "pw", "owner", arming).created);
    EXPECT_EQ(table.find(" ann\t"), nullptr);
    ASSERT_NE(table.find("ann"), nullptr);

    struct Case {
        std::string userId;
        std::string password;
        std::string notice;
    };
    const std::vector<Case> cases = {
        {"", "pw", "Enter both UserID and password"},
        {" \n ", "pw", "Enter both UserID and password"},
        {"carl", "", "Enter both UserID and password"},
        {"Admin", "pw", "That UserID already exists"},
        {" ann ", "pw", "That UserID already exists"},
    };
    // Refused attempts must leave every stored value unchanged.
    const auto storedBefore = preferences.values();
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.userId + "'");
        const CreateLoginOutcome outcome = table.createLogin(c.userId, c.password, "owner", arming);
        EXPECT_FALSE(outcome.created);
        EXPECT_EQ(outcome.notice, c.notice);
    }
    EXPECT_EQ(preferences.values(), storedBefore);
    EXPECT_THAT(idsOf(table), ElementsAre("Admin", "ann"));

    // Ids are case-sensitive: "admin" is not the owner's "Admin".
    EXPECT_TRUE(table.createLogin("admin", "pw", "owner", arming).created);
    // A password may have spaces around it; it is kept as typed.
    ASSERT_TRUE(table.createLogin("dora", " pw ", "owner", arming).created);
    EXPECT_FALSE(table.signIn("dora", "pw", arming).signedIn);
    EXPECT_TRUE(table.signIn("dora", " pw ", arming).signedIn);
}

TEST_F(UserTableTest, CreatingALoginDisarmsBiometricSignIn) {
    UserTable table = startedTable();
    ASSERT_TRUE(table.signIn("Admin", kOwnerPassword, arming).signedIn);
    ASSERT_EQ(preferences.getBool(BiometricArming::kReadyKey), true);

    // createLogin clears the ready flag, and the new user's next password sign-in sets it again.
    ASSERT_TRUE(table.createLogin("ann", "pw", "owner", arming).created);
    EXPECT_EQ(preferences.getBool(BiometricArming::kReadyKey), false);

    ASSERT_TRUE(table.signIn("ann", "pw", arming).signedIn);
    EXPECT_EQ(preferences.getBool(BiometricArming::kReadyKey), true);
}

TEST_F(UserTableTest, ALoginWhoseSaveFailsStillWorksForThisRun) {
    UserTable table = startedTable();
    // Only the table write fails: the login is created and works in memory, but saved is false and
    // nothing is stored.
    preferences.failWritesTo(UserTable::kStoreKey);

    const CreateLoginOutcome outcome = table.createLogin("ann", "pw", "admin", arming);
    EXPECT_TRUE(outcome.created);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.notice, "Encrypted local login created for ann with admin privileges.");
    EXPECT_TRUE(table.signIn("ann", "pw", arming).signedIn);
    EXPECT_EQ(preferences.getString(UserTable::kStoreKey), std::nullopt);
}

// ---- Rights ---------------------------------------------------------------

TEST(RoleRights, FollowTheRole) {
    struct Case {
        std::optional<std::string> role;
        int startPage;
        bool rail, edit, all, clear;
        std::string created;
    };
    // Only owner and admin get full rights and the Builder start page, and only the owner may
    // delete old results. Any other role, including "Admin" and "1", gets the teacher rights and
    // creates logins of its own role; no role creates students.
    const std::vector<Case> cases = {
        {"owner", 0, true, true, true, true, "admin"},
        {"admin", 0, true, true, true, true, "admin"},
        {"student", 1, false, false, false, false, "student"},
        {"teacher", 1, true, false, false, false, "teacher"},
        {"Admin", 1, true, false, false, false, "Admin"}, // roles are case-sensitive
        {"1", 1, true, false, false, false, "1"},
        {std::nullopt, 1, true, false, false, false, "student"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role.value_or("(none)"));
        const RoleRights rights = RoleRights::of(c.role);
        EXPECT_EQ(indexOf(rights.startPage), c.startPage);
        EXPECT_EQ(rights.mayOpenBuilderFromRail, c.rail);
        EXPECT_EQ(rights.mayEditExam, c.edit);
        EXPECT_EQ(rights.seesAllResults, c.all);
        EXPECT_EQ(rights.mayClearResults, c.clear);
        EXPECT_EQ(rights.mayGiveExtraTime, c.clear) << "the same users give extra time";
        EXPECT_EQ(rights.mayDeleteOldResults, c.role == "owner");
        EXPECT_EQ(rights.roleOfCreatedLogins, c.created);
    }
}

} // namespace
} // namespace orvanta
