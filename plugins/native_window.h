#pragma once

#if defined(_WIN32)

#include <QPointer>
#include <QWidget>

#include <functional>
#include <windows.h>

namespace orvanta {

// The native top-level window that holds `view` when asked: the host's Win32
// window the view is embedded in, or the view's own window. Nothing once the
// view is gone.
inline std::function<HWND()> topLevelWindowOf(QWidget* view) {
    return [guarded = QPointer<QWidget>(view)]() -> HWND {
        return guarded ? GetAncestor(reinterpret_cast<HWND>(guarded->winId()), GA_ROOT) : nullptr;
    };
}

} // namespace orvanta

#endif
