#pragma once

// A stand-in for the UI engine behind the Win32 host: its view is a plain
// native window, its frames are posted messages, and it records what the host
// asked of it. Setting ORVANTA_TEST_ENGINE_FAIL makes it fail to start, as the
// real engine does without the application library. Setting
// ORVANTA_TEST_ENGINE_REPORT to a file makes it write what the application
// would see there after the first frame, and then close the window as a user
// would.
#include <string>
#include <vector>
#include <windows.h>

namespace orvanta::test_engine {

struct Record {
    // Plug-in registration functions, in the order they were called.
    std::vector<std::string> plugins;
    std::vector<std::string> arguments;
    int fontReloads = 0;
    int framesDrawn = 0;
    int controllersDestroyed = 0;
    // A top-level message the engine claims, and what it answers.
    UINT claimedMessage = 0;
    LRESULT claimedResult = 0;
};

Record& record();

} // namespace orvanta::test_engine
