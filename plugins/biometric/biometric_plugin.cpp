#include "plugins/biometric/biometric_plugin.h"

#include "app/platform/plugin_registrar.h"

#if defined(_WIN32)
#include "plugins/biometric/windows_hello_verifier.h"

#include <QPointer>
#include <QWidget>
#else
#include "app/platform/unsupported_biometric_verifier.h"
#endif

void orvantaRegisterBiometricPlugin(orvanta::PluginRegistrar* registrar) {
#if defined(_WIN32)
    // The prompt belongs to the program's top-level window, which may be a
    // native window the view is embedded in.
    QPointer<QWidget> view = registrar->hostWindow();
    registrar->publish<orvanta::BiometricVerifier>(
        std::make_shared<orvanta::WindowsHelloVerifier>([view]() -> HWND {
            return view ? GetAncestor(reinterpret_cast<HWND>(view->winId()), GA_ROOT) : nullptr;
        }));
#else
    registrar->publish<orvanta::BiometricVerifier>(
        std::make_shared<orvanta::UnsupportedBiometricVerifier>());
#endif
}
