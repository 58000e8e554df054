#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanta {

// A text → text map that keeps insertion order (drag-and-drop mappings). Maps
// are small, so a vector searched in order is both simplest and fastest.
class LabelMap {
public:
    using value_type = std::pair<std::string, std::string>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = std::vector<value_type>::iterator;

    LabelMap() = default;
    LabelMap(std::initializer_list<value_type> items) {
        for (const auto& [key, value] : items) {
            (*this)[key] = value;
        }
    }

    // The value under `key`, added at the end when missing.
    std::string& operator[](std::string_view key) {
        const auto it = find(key);
        if (it != items_.end()) {
            return it->second;
        }
        items_.emplace_back(std::string(key), std::string());
        return items_.back().second;
    }
    iterator find(std::string_view key) {
        return std::find_if(items_.begin(), items_.end(),
                            [&](const value_type& item) { return item.first == key; });
    }
    const_iterator find(std::string_view key) const {
        return std::find_if(items_.begin(), items_.end(),
                            [&](const value_type& item) { return item.first == key; });
    }
    bool contains(std::string_view key) const { return find(key) != items_.end(); }
    bool erase(std::string_view key) {
        const auto it = find(key);
        if (it == items_.end()) {
            return false;
        }
        items_.erase(it);
        return true;
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    // Equal when the same pairs stand in the same order.
    bool operator==(const LabelMap&) const = default;

private:
    std::vector<value_type> items_;
};

} // namespace orvanta
