#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <utility>

namespace orvanta {

// The one way a worker's value comes back to a screen: `done` runs with the
// value on `context`'s thread once `future` has it, and not at all when
// `context` is gone by then, so a value that arrives after its widget is
// dropped. A future that ends without a value hands over a default value.
template <typename T, typename Done>
void whenReady(const QFuture<T>& future, QObject* context, Done&& done) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, context,
                     [watcher, done = std::forward<Done>(done)]() mutable {
                         watcher->deleteLater();
                         const QFuture<T> ended = watcher->future();
                         done(ended.isValid() && ended.resultCount() > 0 ? ended.result() : T());
                     });
    watcher->setFuture(future);
}

} // namespace orvanta
