#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvanta {

// Raised when the operating system's credential storage cannot be reached or
// refuses a read; the message says why and can be shown to the user.
class CredentialStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The operating system's protected storage for secrets of the current OS user
// (on Windows the Credential Manager). Secrets are found by name.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // Nothing when no secret of that name exists. Throws CredentialStoreError
    // when the storage itself fails.
    virtual std::optional<std::string> readSecret(std::string_view name) = 0;
    // Replaces a secret of the same name. True once the secret is stored.
    virtual bool writeSecret(std::string_view name, std::string_view secret) = 0;
    // True when no secret of that name exists afterwards.
    virtual bool deleteSecret(std::string_view name) = 0;
};

} // namespace orvanta
