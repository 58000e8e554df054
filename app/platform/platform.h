#pragma once

#include <functional>

namespace orvanta {

class BiometricVerifier;
class CredentialStore;
class FilePicker;
class FileSaver;
class PreferencesStore;

// The facilities of the machine the shell works with, handed over as one
// bundle so that tests can give fakes for each.
struct Platform {
    PreferencesStore& preferences;
    CredentialStore& credentials;
    BiometricVerifier& biometrics;
    FilePicker& filePicker;
    FileSaver& fileSaver;
    // Ends the process at once; nothing is saved, as every change was stored
    // when it happened.
    std::function<void()> exitApplication;
};

} // namespace orvanta
