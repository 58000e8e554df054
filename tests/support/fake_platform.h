#pragma once

#include "app/platform/biometric_verifier.h"
#include "app/platform/file_saver.h"
#include "app/platform/platform.h"
#include "tests/support/fake_credential_store.h"
#include "tests/support/fake_file_picker.h"
#include "tests/support/in_memory_preferences_store.h"

#include <string>
#include <vector>

namespace orvanta {

class FakeBiometricVerifier final : public BiometricVerifier {
public:
    bool supported = false;
    bool biometrics = false;
    bool isDeviceSupported() override { return supported; }
    bool canCheckBiometrics() override { return biometrics; }
    bool authenticate(std::string_view, const VerificationOptions&) override { return false; }
};

class FakeFileSaver final : public FileSaver {
public:
    std::vector<std::string> savedNames;
    SavedFile save(std::span<const std::uint8_t>, std::string_view fileName,
                   std::string_view) override {
        savedNames.emplace_back(fileName);
        return {true, "/downloads/" + std::string(fileName)};
    }
};

// Every facility the shell uses, as fakes, and a count of exit requests in
// place of ending the process.
struct FakePlatform {
    InMemoryPreferencesStore preferences;
    FakeCredentialStore credentials;
    FakeBiometricVerifier biometrics;
    FakeFilePicker filePicker;
    FakeFileSaver fileSaver;
    int exitRequests = 0;
    Platform platform{preferences, credentials, biometrics,
                      filePicker,  fileSaver,   [this] { ++exitRequests; }};
};

} // namespace orvanta
