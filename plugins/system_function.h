#pragma once

#include <windows.h>

namespace orvanta::win32 {

// A function of a system library that older Windows versions (or Wine) may
// lack, looked up at run time; nullptr when the library or the function is
// missing.
template <typename Function> Function systemFunction(HMODULE library, const char* name) {
    if (library == nullptr) {
        return nullptr;
    }
    // FARPROC is a generic function pointer; the detour over void* keeps the
    // compiler from warning about the cast that every caller needs.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

} // namespace orvanta::win32
