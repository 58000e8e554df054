#include "plugins/biometric/biometric_plugin.h"

#include "app/platform/biometric_verifier.h"
#include "app/platform/plugin_registrar.h"

namespace orvanta {
namespace {

// Windows Hello is the only verifier this product speaks to; everywhere else
// the device reports that it cannot verify, so the sign-in screen never offers
// biometric sign-in.
class UnsupportedBiometricVerifier final : public BiometricVerifier {
public:
    bool isDeviceSupported() override { return false; }
    bool canCheckBiometrics() override { return false; }
    bool authenticate(std::string_view, const VerificationOptions&) override { return false; }
};

} // namespace
} // namespace orvanta

void orvantaRegisterBiometricPlugin(orvanta::PluginRegistrar* registrar) {
    registrar->publish<orvanta::BiometricVerifier>(
        std::make_shared<orvanta::UnsupportedBiometricVerifier>());
}
