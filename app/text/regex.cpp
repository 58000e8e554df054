// Gives ECMAScript-style regular expressions on top of PCRE2 in UTF-8 mode. The constructor
// rewrites the escapes whose meaning differs into explicit PCRE2 syntax, compiles the result and
// JIT-compiles it. Impl then drives every search. Match data comes from a per-thread pool and goes
// back to it through a unique_ptr deleter, and JIT matching uses a per-thread stack. Repeated
// searches move past empty matches the ECMAScript way. TrustedUtf8 keeps a per-thread stack of
// texts known to be valid UTF-8, so matches inside them skip PCRE2's check.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "app/text/regex.h"

#include <pcre2.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace orvanta::text {

namespace {

// ECMAScript's \s: the Unicode White_Space characters (U+0085 included, as
// trimming does) and U+FEFF, as the body of a character class.
constexpr std::string_view kSpaceClassBody = "\\t\\n\\x0B\\f\\r \u0085\u00A0\u1680\u2000-\u200A"
                                             "\u2028\u2029\u202F\u205F\u3000\uFEFF";
constexpr std::string_view kWordClassBody = "A-Za-z0-9_";
// "(?-i:" keeps them ASCII under the case-ignoring flag, where PCRE2 would also
// take the Kelvin sign and the long s as case variants of "k" and "s".
constexpr std::string_view kWordBoundary =
    "(?-i:(?<=[A-Za-z0-9_])(?![A-Za-z0-9_])|(?<![A-Za-z0-9_])(?=[A-Za-z0-9_]))";
constexpr std::string_view kNotWordBoundary =
    "(?-i:(?<=[A-Za-z0-9_])(?=[A-Za-z0-9_])|(?<![A-Za-z0-9_])(?![A-Za-z0-9_]))";

// PCRE2_UCP makes PCRE2's own \d, \s and \w Unicode-aware, while ECMAScript's \d and \w are ASCII,
// hence these explicit class bodies.
constexpr std::string_view kDigitClassBody = "0-9";

// Writes an escape such as \s as an explicit class. A negated escape inside a
// class cannot be spelled out as a union; there PCRE2's own meaning is kept.
void appendClass(std::string& out, std::string_view body, bool inClass, bool negated) {
    // The negated escape letter is chosen by comparing body with the three constants by content,
    // so only those three bodies may be passed. Outside a class, \W becomes (?-i:[^A-Za-z0-9_])
    // and \S becomes the space body inside "[^" and "]".
    if (inClass) {
        if (negated) {
            out.push_back('\\');
            out.push_back(body == kSpaceClassBody ? 'S' : body == kWordClassBody ? 'W' : 'D');
        } else {
            out.append(body);
        }
        return;
    }
    // \w stays ASCII under the case-ignoring flag too (see kWordBoundary).
    const bool ascii = body == kWordClassBody;
    out.append(ascii ? "(?-i:" : "");
    out.append(negated ? "[^" : "[");
    out.append(body);
    out.push_back(']');
    out.append(ascii ? ")" : "");
}

// Rewrites the ECMAScript escapes whose PCRE2 meaning differs.
std::string translate(std::string_view p) {
    // Tracks only whether it is inside a character class. An escaped character, \] included, is
    // copied as a pair and never ends the class. Escapes not listed are copied unchanged, and a
    // lone trailing backslash is copied as it is.
    std::string out;
    out.reserve(p.size() + 32);
    bool inClass = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\\' && i + 1 < p.size()) {
            const char e = p[++i];
            switch (e) {
            case 's':
                appendClass(out, kSpaceClassBody, inClass, false);
                continue;
            case 'S':
                appendClass(out, kSpaceClassBody, inClass, true);
                continue;
            case 'd':
                appendClass(out, kDigitClassBody, inClass, false);
                continue;
            case 'D':
                appendClass(out, kDigitClassBody, inClass, true);
                continue;
            case 'w':
                appendClass(out, kWordClassBody, inClass, false);
                continue;
            case 'W':
                appendClass(out, kWordClassBody, inClass, true);
                continue;
            case 'b':
                // Inside a class \b is a backspace in both dialects.
                out.append(inClass ? std::string_view("\\b") : kWordBoundary);
                continue;
            case 'B':
                out.append(inClass ? std::string_view("\\B") : kNotWordBoundary);
                continue;
            case 'v':
                // PCRE2's \v is the class of vertical white space, while ECMAScript's is the
                // single vertical tab.
                out += "\\x0B";
                continue;
            default:
                out.push_back('\\');
                out.push_back(e);
                continue;
            }
        }
        if (inClass) {
            if (c == ']') {
                inClass = false;
            }
            out.push_back(c);
            continue;
        }
        if (c == '[') {
            inClass = true;
            out.push_back(c);
            // A "]" right after "[" or "[^" is a literal in PCRE2 but ends an
            // empty class in ECMAScript; no pattern of ours relies on either.
            if (i + 1 < p.size() && p[i + 1] == '^') {
                out.push_back('^');
                ++i;
            }
            continue;
        }
        out.push_back(c);
    }
    return out;
}

// Match data is needed for every call, and most calls look at one short line:
// allocating it each time costs more than the match. Each thread keeps what its
// calls gave back, by size, for the next call that needs that size.
class MatchDataPool {
public:
    MatchDataPool() = default;
    MatchDataPool(const MatchDataPool&) = delete;
    MatchDataPool& operator=(const MatchDataPool&) = delete;
    ~MatchDataPool() {
        for (auto& sized : free_) {
            for (pcre2_match_data* d : sized) {
                pcre2_match_data_free(d);
            }
        }
    }

    // pairs is the ovector pair count. Data from the free list for exactly that size is reused;
    // otherwise new match data is created.
    pcre2_match_data* take(std::uint32_t pairs) {
        if (pairs < free_.size() && !free_[pairs].empty()) {
            pcre2_match_data* d = free_[pairs].back();
            free_[pairs].pop_back();
            return d;
        }
        return pcre2_match_data_create(pairs, nullptr);
    }

    void giveBack(pcre2_match_data* d) {
        // Filed under the data's own pair count, the count it was created with, so take finds it
        // again for the same size.
        const std::uint32_t pairs = pcre2_get_ovector_count(d);
        if (pairs >= free_.size()) {
            free_.resize(pairs + 1);
        }
        free_[pairs].push_back(d);
    }

private:
    std::vector<std::vector<pcre2_match_data*>> free_;
};

MatchDataPool& matchDataPool() {
    thread_local MatchDataPool pool;
    return pool;
}

// Views declared valid UTF-8 by TrustedUtf8 objects that are still alive on this thread, newest
// last.
std::vector<std::string_view>& trustedTexts() {
    thread_local std::vector<std::string_view> texts;
    return texts;
}

struct MatchDataDeleter {
    // Returns match data to the pool of the thread that releases it instead of freeing it.
    void operator()(pcre2_match_data* d) const { matchDataPool().giveBack(d); }
};

struct JitStack {
    // Starts at 32 KiB and may grow to 8 MiB. There is one per thread, created on that thread's
    // first JIT match.
    pcre2_jit_stack* stack = pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr);
    ~JitStack() { pcre2_jit_stack_free(stack); }
};

// PCRE2 calls this during a JIT match. Returning the calling thread's stack lets one Regex's match
// context serve matches on several threads at once.
pcre2_jit_stack* jitStackCallback(void*) {
    thread_local JitStack jit;
    return jit.stack;
}

} // namespace

RegexMatch::RegexMatch(std::string_view subject, std::vector<std::size_t> offsets)
    : subject_(subject), count_(offsets.size()) {
    // Up to kInline offsets are kept in the object's own array; more move to the vector.
    if (count_ <= kInline) {
        std::copy(offsets.begin(), offsets.end(), inline_.begin());
    } else {
        spilled_ = std::move(offsets);
    }
}

RegexMatch::RegexMatch(std::string_view subject, const std::size_t* offsets, std::size_t count)
    : subject_(subject), count_(count) {
    if (count_ <= kInline) {
        std::copy(offsets, offsets + count, inline_.begin());
    } else {
        spilled_.assign(offsets, offsets + count);
    }
}

bool RegexMatch::matched(std::size_t group) const {
    // PCRE2 marks a group that took no part in the match as PCRE2_UNSET. An index beyond the
    // stored groups also counts as unmatched.
    return group < groupCount() && offsets()[2 * group] != PCRE2_UNSET;
}

std::string_view RegexMatch::group(std::size_t group) const {
    if (!matched(group)) {
        return {};
    }
    const std::size_t* at = offsets() + 2 * group;
    // Offsets are byte positions into the subject, so the returned view lives only as long as the
    // subject's storage.
    return subject_.substr(at[0], at[1] - at[0]);
}

struct Regex::Impl {
    std::string translated;
    pcre2_code* code = nullptr;
    pcre2_match_context* context = nullptr;
    std::uint32_t groups = 0; // capturing groups of the pattern

    ~Impl() {
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }

    // One match attempt at or after `from`; false when there is none (or the
    // subject is not valid UTF-8, or a resource limit was reached).
    bool matchAt(std::string_view subject, std::size_t from, std::uint32_t options,
                 pcre2_match_data* data) const {
        // The check is skipped only when the caller already passed PCRE2_NO_UTF_CHECK or the whole
        // subject lies inside a declared text. Otherwise PCRE2 validates the subject, and an
        // invalid one gives no match.
        if ((options & PCRE2_NO_UTF_CHECK) == 0 && TrustedUtf8::covers(subject)) {
            options |= PCRE2_NO_UTF_CHECK;
        }
        const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()),
                                   subject.size(), from, options, data, context);
        return rc >= 0;
    }

    RegexMatch toMatch(std::string_view subject, pcre2_match_data* data) const {
        const std::uint32_t pairs = pcre2_get_ovector_count(data);
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
        // Keeps only group 0 and the pattern's own groups, so a pattern with two groups stores six
        // offsets.
        const std::uint32_t used = std::min(pairs, groups + 1);
        return RegexMatch(subject, ov, 2 * used);
    }

    std::unique_ptr<pcre2_match_data, MatchDataDeleter> newMatchData() const {
        return std::unique_ptr<pcre2_match_data, MatchDataDeleter>(
            matchDataPool().take(groups + 1));
    }

    // Calls `visit` for every non-overlapping match, ECMAScript style: after an
    // empty match the search goes on one character later.
    template <typename Visit> void forEach(std::string_view subject, Visit&& visit) const {
        auto data = newMatchData();
        std::size_t from = 0;
        // The first attempt validates the subject, and later attempts reuse that result through
        // PCRE2_NO_UTF_CHECK.
        std::uint32_t options = 0;
        while (from <= subject.size()) {
            if (!matchAt(subject, from, options, data.get())) {
                return;
            }
            options = PCRE2_NO_UTF_CHECK;
            RegexMatch m = toMatch(subject, data.get());
            const std::size_t start = m.start();
            std::size_t end = m.end();
            if (!visit(m)) {
                return;
            }
            // An empty match would be found again at the same place, so the next search starts one
            // character on. UTF-8 continuation bytes (10xxxxxx) are skipped so the search never
            // starts inside a character. Example: an empty match at the start of "é" moves from to
            // 2.
            if (end == start) {
                if (end >= subject.size()) {
                    return;
                }
                ++end;
                while (end < subject.size() &&
                       (static_cast<unsigned char>(subject[end]) & 0xC0) == 0x80) {
                    ++end;
                }
            }
            from = end;
        }
    }
};

Regex::Regex(std::string_view pattern, RegexFlag flags) : impl_(std::make_unique<Impl>()) {
    impl_->translated = translate(pattern);
    // ALT_CIRCUMFLEX: a multi-line ^ also matches after a final line feed, as in
    // ECMAScript (the empty last line is a line).
    std::uint32_t options =
        PCRE2_UTF | PCRE2_UCP | PCRE2_ALT_BSUX | PCRE2_DOLLAR_ENDONLY | PCRE2_ALT_CIRCUMFLEX |
        PCRE2_MATCH_UNSET_BACKREF; // a reference to a group that did not take part matches empty
    if (hasFlag(flags, RegexFlag::CaseInsensitive)) {
        options |= PCRE2_CASELESS;
    }
    if (hasFlag(flags, RegexFlag::MultiLine)) {
        options |= PCRE2_MULTILINE;
    }
    if (hasFlag(flags, RegexFlag::DotAll)) {
        options |= PCRE2_DOTALL;
    }
    pcre2_compile_context* cc = pcre2_compile_context_create(nullptr);
    // Only a line feed counts as a newline for ^, $ and the dot.
    pcre2_set_newline(cc, PCRE2_NEWLINE_LF);
    pcre2_set_compile_extra_options(cc, PCRE2_EXTRA_ALT_BSUX);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(impl_->translated.data()),
                                impl_->translated.size(), options, &error, &errorOffset, cc);
    pcre2_compile_context_free(cc);
    if (impl_->code == nullptr) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        // The message quotes the pattern as the caller wrote it, while PCRE2's text describes the
        // translated form.
        throw std::invalid_argument("bad regular expression /" + std::string(pattern) +
                                    "/: " + reinterpret_cast<const char*>(message));
    }
    // pcre2_match uses the JIT code when it was made, and interprets the compiled pattern
    // otherwise.
    pcre2_jit_compile(impl_->code, PCRE2_JIT_COMPLETE);
    // groups does not count group 0, so match data is sized groups + 1.
    pcre2_pattern_info(impl_->code, PCRE2_INFO_CAPTURECOUNT, &impl_->groups);
    impl_->context = pcre2_match_context_create(nullptr);
    pcre2_jit_stack_assign(impl_->context, jitStackCallback, nullptr);
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

const std::string& Regex::translatedPattern() const {
    return impl_->translated;
}

bool Regex::test(std::string_view subject) const {
    auto data = impl_->newMatchData();
    // Unanchored: true when the pattern matches anywhere in the subject.
    return impl_->matchAt(subject, 0, 0, data.get());
}

bool Regex::matchesWhole(std::string_view subject) const {
    // Example: /a|ab/ matches "ab" as a whole, because requiring the end makes PCRE2 go on to the
    // second alternative.
    auto data = impl_->newMatchData();
    // PCRE2_ENDANCHORED keeps the pattern's own alternatives intact.
    return impl_->matchAt(subject, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED, data.get());
}

bool Regex::find(std::string_view subject, std::size_t from, RegexMatch* out) const {
    // A start past the end finds nothing. A start equal to the size can still find an empty match.
    if (from > subject.size()) {
        return false;
    }
    auto data = impl_->newMatchData();
    if (!impl_->matchAt(subject, from, 0, data.get())) {
        return false;
    }
    // Passing nullptr only asks whether a match exists.
    if (out != nullptr) {
        *out = impl_->toMatch(subject, data.get());
    }
    return true;
}

std::vector<RegexMatch> Regex::findAll(std::string_view subject) const {
    std::vector<RegexMatch> matches;
    impl_->forEach(subject, [&](const RegexMatch& m) {
        matches.push_back(m);
        return true;
    });
    return matches;
}

void Regex::forEachMatch(std::string_view subject,
                         const std::function<void(const RegexMatch&)>& visit) const {
    impl_->forEach(subject, [&](const RegexMatch& m) {
        visit(m);
        return true;
    });
}

// Declarations nest like a stack: the destructor pops the newest entry, so objects must be
// destroyed in reverse order of construction on the same thread, as scoped locals are. With trust
// false, nothing is pushed or popped.
TrustedUtf8::TrustedUtf8(std::string_view text, bool trust) : declared_(trust) {
    if (declared_) {
        trustedTexts().push_back(text);
    }
}

TrustedUtf8::~TrustedUtf8() {
    if (declared_) {
        trustedTexts().pop_back();
    }
}

// True when the text lies wholly inside a declared one, compared by address, so a copy of declared
// text elsewhere is not covered. std::less_equal gives a total order even for pointers into
// different arrays.
bool TrustedUtf8::covers(std::string_view text) {
    const std::vector<std::string_view>& texts = trustedTexts();
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        if (std::less_equal<>()(it->data(), text.data()) &&
            std::less_equal<>()(text.data() + text.size(), it->data() + it->size())) {
            return true;
        }
    }
    return false;
}

// ECMAScript replacement patterns: $$ gives "$", $& gives the whole match, and $n or $nn gives a
// capturing group. Anything else, $0 and absent group numbers included, is copied literally. Two
// digits win when they name an existing group: with 12 groups "$12" is group 12, while with 3
// groups it is group 1 followed by "2". An unmatched group inserts nothing.
void appendReplacement(std::string& out, std::string_view replacement, const RegexMatch& m) {
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        const char c = replacement[i];
        if (c != '$' || i + 1 >= replacement.size()) {
            out.push_back(c);
            continue;
        }
        const char n = replacement[i + 1];
        if (n == '$') {
            out.push_back('$');
            ++i;
        } else if (n == '&') {
            out.append(m.group(0));
            ++i;
        } else if (n >= '0' && n <= '9') {
            std::size_t group = static_cast<std::size_t>(n - '0');
            std::size_t used = 1;
            if (i + 2 < replacement.size() && replacement[i + 2] >= '0' &&
                replacement[i + 2] <= '9') {
                const std::size_t two =
                    group * 10 + static_cast<std::size_t>(replacement[i + 2] - '0');
                if (two >= 1 && two < m.groupCount()) {
                    group = two;
                    used = 2;
                }
            }
            if (group >= 1 && group < m.groupCount()) {
                out.append(m.group(group));
                i += used;
            } else {
                out.push_back(c);
            }
        } else {
            out.push_back(c);
        }
    }
}

std::string Regex::replaceAll(std::string_view subject, std::string_view replacement) const {
    return replaceAll(subject, [&](const RegexMatch& m) {
        std::string r;
        appendReplacement(r, replacement, m);
        return r;
    });
}

std::string Regex::replaceAll(std::string_view subject,
                              const std::function<std::string(const RegexMatch&)>& replacer) const {
    std::string out;
    std::size_t last = 0;
    bool any = false;
    impl_->forEach(subject, [&](const RegexMatch& m) {
        if (!any) {
            // Space is reserved only once a match is found; with no match, the subject is returned
            // as a copy.
            out.reserve(subject.size());
            any = true;
        }
        out.append(subject.substr(last, m.start() - last));
        out += replacer(m);
        last = m.end();
        return true;
    });
    if (!any) {
        return std::string(subject);
    }
    out.append(subject.substr(last));
    return out;
}

std::string Regex::replaceFirst(std::string_view subject, std::string_view replacement) const {
    // Starts empty and is filled by find.
    RegexMatch m(subject, {});
    if (!find(subject, 0, &m)) {
        return std::string(subject);
    }
    std::string out(subject.substr(0, m.start()));
    appendReplacement(out, replacement, m);
    out.append(subject.substr(m.end()));
    return out;
}

std::vector<std::string> Regex::split(std::string_view subject) const {
    std::vector<std::string> parts;
    // An empty subject gives one empty piece, unless the pattern can match empty text, in which
    // case it gives none.
    if (subject.empty()) {
        if (!test(subject)) {
            parts.emplace_back();
        }
        return parts;
    }
    std::size_t p = 0;
    std::size_t q = 0;
    auto data = impl_->newMatchData();
    std::uint32_t options = 0;
    while (q < subject.size()) {
        if (!impl_->matchAt(subject, q, options, data.get())) {
            break;
        }
        options = PCRE2_NO_UTF_CHECK;
        RegexMatch m = impl_->toMatch(subject, data.get());
        // A match that begins at the very end would only add an empty piece, so splitting stops
        // there.
        if (m.start() >= subject.size()) {
            break;
        }
        if (m.end() == p) {
            // An empty match where the last piece ended: look one character on.
            q = m.start() + 1;
            while (q < subject.size() && (static_cast<unsigned char>(subject[q]) & 0xC0) == 0x80) {
                ++q;
            }
            continue;
        }
        parts.emplace_back(subject.substr(p, m.start() - p));
        for (std::size_t g = 1; g < m.groupCount(); ++g) {
            parts.emplace_back(m.group(g));
        }
        p = m.end();
        q = p;
    }
    parts.emplace_back(subject.substr(p));
    return parts;
}

} // namespace orvanta::text
