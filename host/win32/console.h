#pragma once

namespace orvanta::win32 {

// Gives the program's output a console: the console of the program that
// started it, when there is one; a new console only when there is none and a
// debugger is attached. Started from the desktop, no console appears.
void attachConsole();

} // namespace orvanta::win32
