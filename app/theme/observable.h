#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace orvanta {

// A value that tells its subscribers when it changes. Setting the value it already
// holds notifies nobody. Listeners may subscribe or unsubscribe (themselves or others)
// while being notified: one unsubscribed during a notification is not called again,
// one subscribed during it hears only later changes.
template <typename T> class Observable {
public:
    using Listener = std::function<void(const T&)>;
    using Subscription = std::uint64_t;

    explicit Observable(T initial) : value_(std::move(initial)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    const T& value() const { return value_; }

    void set(T value) {
        if (value == value_) {
            return;
        }
        value_ = std::move(value);
        std::vector<Subscription> ids;
        ids.reserve(listeners_.size());
        for (const auto& entry : listeners_) {
            ids.push_back(entry.first);
        }
        for (const Subscription id : ids) {
            // A copy, because the listener may unsubscribe itself while running.
            Listener listener = find(id);
            if (listener) {
                const T current = value_;
                listener(current);
            }
        }
    }

    Subscription subscribe(Listener listener) {
        const Subscription id = nextId_++;
        listeners_.emplace_back(id, std::move(listener));
        return id;
    }

    void unsubscribe(Subscription id) {
        std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    }

private:
    Listener find(Subscription id) const {
        for (const auto& entry : listeners_) {
            if (entry.first == id) {
                return entry.second;
            }
        }
        return {};
    }

    T value_;
    std::vector<std::pair<Subscription, Listener>> listeners_;
    Subscription nextId_ = 1;
};

} // namespace orvanta
