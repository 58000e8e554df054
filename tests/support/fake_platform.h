#pragma once

#include "app/platform/file_saver.h"
#include "app/platform/platform.h"
#include "tests/support/fake_biometric_verifier.h"
#include "tests/support/fake_credential_store.h"
#include "tests/support/fake_file_picker.h"
#include "tests/support/in_memory_preferences_store.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orvanta {

// Records what it is asked to save. Saves may come from a worker thread; read
// the records once the save has finished.
class FakeFileSaver final : public FileSaver {
public:
    std::vector<std::string> savedNames;
    std::vector<std::string> savedBytes;
    std::vector<std::string> mimeTypes;
    // When set, every save fails with this reason and writes nothing.
    std::string failure;
    // Runs inside each save, on the thread that saves (a test can hold it there).
    std::function<void()> whileSaving;
    // The downloads folder: what each name holds, as saved or put there by a test.
    std::map<std::string, std::string> files;
    // Names whose file exists but cannot be read.
    std::set<std::string> unreadable;

    ExistingFile existing(std::string_view fileName) override {
        const std::lock_guard lock(mutex_);
        const std::string name(fileName);
        if (unreadable.contains(name)) {
            return {true, std::nullopt};
        }
        const auto found = files.find(name);
        if (found == files.end()) {
            return {};
        }
        return {true, found->second};
    }

    SavedFile save(std::span<const std::uint8_t> bytes, std::string_view fileName,
                   std::string_view mimeType) override {
        if (whileSaving) {
            whileSaving();
        }
        const std::lock_guard lock(mutex_);
        if (!failure.empty()) {
            return {false, failure};
        }
        savedNames.emplace_back(fileName);
        savedBytes.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        mimeTypes.emplace_back(mimeType);
        files[std::string(fileName)] = savedBytes.back();
        return {true, "/downloads/" + std::string(fileName)};
    }

private:
    std::mutex mutex_;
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
