#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::text {

enum class RegexFlag : unsigned {
    None = 0,
    CaseInsensitive = 1u << 0,
    MultiLine = 1u << 1,
    DotAll = 1u << 2,
};

constexpr RegexFlag operator|(RegexFlag a, RegexFlag b) {
    return static_cast<RegexFlag>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasFlag(RegexFlag set, RegexFlag f) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(f)) != 0;
}

// One match: the whole match is group 0. Offsets index the subject it was found in.
class RegexMatch {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    RegexMatch(std::string_view subject, std::vector<std::size_t> offsets);
    // `count` offsets, start and end of each group in turn.
    RegexMatch(std::string_view subject, const std::size_t* offsets, std::size_t count);

    std::size_t start() const { return offsets()[0]; }
    std::size_t end() const { return offsets()[1]; }
    std::size_t groupCount() const { return count_ / 2; }
    bool matched(std::size_t group) const;
    // The text of a group; empty when the group did not take part in the match.
    std::string_view group(std::size_t group = 0) const;

private:
    // A match is made for every line a reader looks at; the offsets of a few
    // groups are kept without an allocation.
    static constexpr std::size_t kInline = 10;

    const std::size_t* offsets() const {
        return count_ <= kInline ? inline_.data() : spilled_.data();
    }

    std::string_view subject_;
    std::size_t count_ = 0;
    std::array<std::size_t, kInline> inline_{};
    std::vector<std::size_t> spilled_;
};

// A compiled ECMAScript-style regular expression over UTF-8 text (PCRE2 underneath).
//
// The character classes keep their ECMAScript meaning: \s is the Unicode
// White_Space characters plus U+FEFF, \d and \w are ASCII, \b is an ASCII word
// boundary. Lines end at "\n" only: that is where the multi-line anchors match
// and what the dot (without dot-all) skips. `$` without the multi-line flag
// matches only at the very end.
// Subjects must be valid UTF-8; an invalid subject never matches.
class Regex {
public:
    explicit Regex(std::string_view pattern, RegexFlag flags = RegexFlag::None);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // True when the pattern matches somewhere in the subject.
    bool test(std::string_view subject) const;
    // True when the pattern matches the whole subject.
    bool matchesWhole(std::string_view subject) const;
    std::vector<RegexMatch> findAll(std::string_view subject) const;
    // The matches findAll finds, handed to `visit` one by one instead of kept.
    void forEachMatch(std::string_view subject,
                      const std::function<void(const RegexMatch&)>& visit) const;
    // First match at or after `from`, if any.
    bool find(std::string_view subject, std::size_t from, RegexMatch* out) const;

    // Replaces every match. The replacement text understands $&, $1..$99 and $$.
    std::string replaceAll(std::string_view subject, std::string_view replacement) const;
    std::string replaceAll(std::string_view subject,
                           const std::function<std::string(const RegexMatch&)>& replacer) const;
    // Replaces the first match only.
    std::string replaceFirst(std::string_view subject, std::string_view replacement) const;

    // Splits like ECMAScript String.prototype.split: captured groups are kept.
    std::vector<std::string> split(std::string_view subject) const;

    // The pattern as handed to PCRE2, after the ECMAScript class rewrite.
    const std::string& translatedPattern() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Declares, on the current thread and while it lives, that `text` is valid
// UTF-8 and does not change: matching on it or on any part of it skips the
// check that Regex would make otherwise. Only for text known to be valid, that
// is checked already or cut and joined from valid text at character
// boundaries; a long text is otherwise checked again by every pass over it.
// With `trust` false it declares nothing.
class TrustedUtf8 {
public:
    explicit TrustedUtf8(std::string_view text, bool trust = true);
    ~TrustedUtf8();
    TrustedUtf8(const TrustedUtf8&) = delete;
    TrustedUtf8& operator=(const TrustedUtf8&) = delete;

    // True when all of `text` lies in text declared on this thread.
    static bool covers(std::string_view text);

private:
    bool declared_;
};

// Expands $&, $n, $nn and $$ of an ECMAScript replacement text for one match.
void appendReplacement(std::string& out, std::string_view replacement, const RegexMatch& m);

} // namespace orvanta::text
