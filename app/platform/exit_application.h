#pragma once

namespace orvanta {

// Ends the process at once with exit code 0, without asking and without
// saving: everything that is stored at all was stored when it changed.
[[noreturn]] void exitApplication();

} // namespace orvanta
