#include "host/win32/console.h"

// <windows.h> goes first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <io.h>
// clang-format on

#include <cstdio>
#include <iostream>

namespace orvanta::win32 {

namespace {

bool hasUsableHandle(FILE* stream) {
    const int descriptor = _fileno(stream);
    return descriptor >= 0 &&
           reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)) != INVALID_HANDLE_VALUE;
}

// A program built for the Windows subsystem starts with no standard streams;
// they are pointed at the console, unless the parent already redirected them.
void reopenOnConsole(FILE* stream, int descriptor) {
    if (hasUsableHandle(stream)) {
        return;
    }
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0) {
        _dup2(_fileno(stdout), descriptor);
    }
}

} // namespace

void attachConsole() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!IsDebuggerPresent() || !AllocConsole()) {
            return;
        }
    }
    reopenOnConsole(stdout, 1);
    reopenOnConsole(stderr, 2);
    std::ios::sync_with_stdio();
}

} // namespace orvanta::win32
