/*
 * Ends the process at once after flushing stdio.
 */
#include "app/platform/exit_application.h"

#include <cstdio>
#include <cstdlib>

namespace orvanta {

void exitApplication() {
    // _Exit runs no exit handlers or destructors, so open output streams are flushed first.
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace orvanta
