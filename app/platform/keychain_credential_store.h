#pragma once

#include "app/platform/credential_store.h"

#include <QString>

namespace orvanta {

// Secrets in the operating system's keychain (the Credential Manager on
// Windows, the Secret Service on Linux), under this program's service name.
// Never falls back to a plain file.
class KeychainCredentialStore final : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("Orvanta"));

    std::optional<std::string> readSecret(std::string_view name) override;
    bool writeSecret(std::string_view name, std::string_view secret) override;
    bool deleteSecret(std::string_view name) override;

private:
    QString service_;
};

} // namespace orvanta
