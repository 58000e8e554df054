#pragma once

#include <compare>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace orvanta {

// A text that is never changed, held once however many copies are made of it:
// picture data in Base64, megabytes each, which every version of an exam, each
// editor's working copy and each undo step would otherwise copy. It reads as a
// `const std::string&`; assigning a new text replaces it.
class SharedText {
public:
    SharedText() = default;
    SharedText(std::string text)
        : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}

    SharedText& operator=(std::string text) { return *this = SharedText(std::move(text)); }
    SharedText& operator=(const char* text) { return *this = SharedText(text); }

    const std::string& str() const { return text_ ? *text_ : none(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }

    bool empty() const { return !text_; }
    std::size_t size() const { return str().size(); }
    const char* data() const { return str().data(); }
    const char* c_str() const { return str().c_str(); }
    void clear() { text_.reset(); }

    // True when both are the very same text in memory, not merely equal.
    bool sharesWith(const SharedText& other) const { return text_ == other.text_; }

    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.text_ == b.text_ || a.str() == b.str();
    }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const SharedText& text) {
        return out << text.str();
    }

private:
    static const std::string& none() {
        static const std::string none;
        return none;
    }

    std::shared_ptr<const std::string> text_;
};

} // namespace orvanta
