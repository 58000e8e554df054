/*
 * Keeps secrets in an in-memory map keyed by name. failReads makes every read throw
 * CredentialStoreError, and failWrites makes writes and deletes return false without changing the
 * map. secrets() lets a test check what was stored without going through the interface.
 */
#pragma once

#include "app/platform/credential_store.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// Secrets held in memory. Reads can be made to throw and writes to fail, as the
// OS storage does when it is locked or unavailable.
class FakeCredentialStore final : public CredentialStore {
public:
    std::optional<std::string> readSecret(std::string_view name) override {
        if (failReads_) {
            throw CredentialStoreError("The credential storage is locked");
        }
        const auto it = secrets_.find(name);
        // Returns a copy of the stored text, or nullopt for an unknown name.
        return it == secrets_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    bool writeSecret(std::string_view name, std::string_view secret) override {
        if (failWrites_) {
            return false;
        }
        secrets_.insert_or_assign(std::string(name), std::string(secret));
        return true;
    }

    // Deleting a name that was never stored still reports success; only failWrites makes a delete
    // fail.
    bool deleteSecret(std::string_view name) override {
        if (failWrites_) {
            return false;
        }
        const auto it = secrets_.find(name);
        if (it != secrets_.end()) {
            secrets_.erase(it);
        }
        return true;
    }

    void failReads(bool fail = true) { failReads_ = fail; }
    void failWrites(bool fail = true) { failWrites_ = fail; }

    const std::map<std::string, std::string, std::less<>>& secrets() const { return secrets_; }

private:
    // std::less<> lets find take a string_view directly, with no temporary string built.
    std::map<std::string, std::string, std::less<>> secrets_;
    bool failReads_ = false;
    bool failWrites_ = false;
};

} // namespace orvanta
