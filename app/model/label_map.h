#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanta {

// A text → text map that keeps insertion order (drag-and-drop mappings). The
// pairs stand in a vector in their order, and a tree from each key to its place
// finds a key in logarithmic time: a crafted file can hold a mapping of
// hundreds of thousands of pairs, so reading, normalising and comparing one must
// not cost the square of its size. A tree, unlike a hash table, has no inputs
// that make it slow.
//
// Keys cannot be changed through iteration (the index would no longer know
// them); a value changes through operator[].
class LabelMap {
public:
    using value_type = std::pair<std::string, std::string>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    LabelMap() = default;
    LabelMap(std::initializer_list<value_type> items) {
        for (const auto& [key, value] : items) {
            (*this)[key] = value;
        }
    }

    // The value under `key`, added at the end when missing.
    std::string& operator[](std::string_view key) {
        const auto at = index_.lower_bound(key);
        if (at != index_.end() && at->first == key) {
            return items_[at->second].second;
        }
        const auto added = index_.emplace_hint(at, std::string(key), items_.size());
        try {
            items_.emplace_back(added->first, std::string());
        } catch (...) {
            index_.erase(added);
            throw;
        }
        return items_.back().second;
    }
    const_iterator find(std::string_view key) const {
        const auto at = index_.find(key);
        return at == index_.end() ? items_.end()
                                  : items_.begin() + static_cast<std::ptrdiff_t>(at->second);
    }
    bool contains(std::string_view key) const { return index_.find(key) != index_.end(); }
    // Linear in the size: the pairs after the erased one move up a place.
    bool erase(std::string_view key) {
        const auto at = index_.find(key);
        if (at == index_.end()) {
            return false;
        }
        const std::size_t place = at->second;
        index_.erase(at);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(place));
        for (auto& entry : index_) {
            if (entry.second > place) {
                --entry.second;
            }
        }
        return true;
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() {
        items_.clear();
        index_.clear();
    }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    // Equal when the same pairs stand in the same order (the index follows from them).
    bool operator==(const LabelMap& other) const { return items_ == other.items_; }

private:
    std::vector<value_type> items_;
    // Key → place in items_.
    std::map<std::string, std::size_t, std::less<>> index_;
};

// Equal as answers: the same number of pairs and, for every key of `b`, the same value
// under it in `a`, whatever the order.
inline bool mapEquals(const LabelMap& a, const LabelMap& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (const auto& [key, value] : b) {
        const auto it = a.find(key);
        if (it == a.end() || it->second != value) {
            return false;
        }
    }
    return true;
}

} // namespace orvanta
