#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace orvanta {

// Runs the work of an event handler. Nothing it throws may leave the handler
// into Qt's event loop, and nothing may be swallowed either: the failure is
// handed to `notice` as a text a user can read, and whatever the work had not
// finished stays as it was.
template <typename Work>
void guarded(Work&& work, const std::function<void(const QString&)>& notice) {
    try {
        std::forward<Work>(work)();
    } catch (const std::exception& error) {
        if (notice) {
            notice(QString::fromUtf8(error.what()));
        }
    } catch (...) {
        if (notice) {
            notice(QStringLiteral("unknown error"));
        }
    }
}

} // namespace orvanta
