// The Windows keychain: generic credentials in the user's Credential Manager,
// one per secret, named "<service>/<secret name>". The secret is stored as its
// UTF-8 bytes; Windows keeps it encrypted with the user's logon key.
#include "app/platform/keychain_credential_store.h"

#include <string>
#include <windows.h>
// After windows.h, whose types it uses.
#include <wincred.h>

namespace orvanta {

namespace {

// Builds the wide "<service>/<name>" target, with the name decoded from UTF-8; service "Orvanta"
// and name "token" give L"Orvanta/token".
std::wstring targetName(const QString& service, std::string_view name) {
    return (service + QLatin1Char('/') +
            QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())))
        .toStdWString();
}

// Reports the code of the last failed Windows call, so it is called right after that call.
std::string lastErrorText(const char* what) {
    return std::string(what) + " failed with Windows error " + std::to_string(GetLastError());
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : service_(std::move(service)) {}

std::optional<std::string> KeychainCredentialStore::readSecret(std::string_view name) {
    const std::wstring target = targetName(service_, name);
    PCREDENTIALW credential = nullptr;
    // On success Windows allocates the credential, which CredFree below releases.
    if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
        // A missing credential gives nothing, not an error.
        if (GetLastError() == ERROR_NOT_FOUND) {
            return std::nullopt;
        }
        throw CredentialStoreError(lastErrorText("Reading from the Credential Manager"));
    }
    // The bytes are copied out before the Windows buffer is wiped and freed; a zero-size blob
    // gives an empty string.
    std::string secret(reinterpret_cast<const char*>(credential->CredentialBlob),
                       credential->CredentialBlobSize);
    // Wipes the plain secret so it does not linger in freed memory.
    SecureZeroMemory(credential->CredentialBlob, credential->CredentialBlobSize);
    CredFree(credential);
    return secret;
}

bool KeychainCredentialStore::writeSecret(std::string_view name, std::string_view secret) {
    // A secret over the system's size limit is refused here with false, without calling Windows.
    if (secret.size() > CRED_MAX_CREDENTIAL_BLOB_SIZE) {
        return false;
    }
    std::wstring target = targetName(service_, name);
    // A writable copy, since CredentialBlob is a non-const pointer; it is wiped after the write.
    std::string blob(secret);
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
    // The credential outlives logoff and stays on this machine.
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    const bool written = CredWriteW(&credential, 0) != FALSE;
    SecureZeroMemory(blob.data(), blob.size());
    return written;
}

bool KeychainCredentialStore::deleteSecret(std::string_view name) {
    const std::wstring target = targetName(service_, name);
    // A credential that is already gone counts as deleted; GetLastError is read only when
    // CredDeleteW failed.
    return CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0) != FALSE ||
           GetLastError() == ERROR_NOT_FOUND;
}

} // namespace orvanta
