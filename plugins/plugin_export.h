#pragma once

// The registration functions are the only symbols a plug-in library exports.
#if defined(_WIN32)
#define ORVANTA_PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define ORVANTA_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif
