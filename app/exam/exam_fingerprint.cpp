/*
 * Turns an exam's settings and questions into one 64-bit hash in the style of XXH64, and writes it
 * as hex text. `hashBytes` hashes raw bytes. `Fingerprint` folds numbers, flags, texts and JSON
 * values one at a time into a running state, seeding each text's byte hash with that state, so
 * every value depends on everything fed before it. `examFingerprint` feeds the settings and then
 * each question in exam order, and `fingerprintText` formats the result.
 */
#include "app/exam/exam_fingerprint.h"

#include <cstring>

namespace orvanta {

namespace {

// Multipliers and offsets shared by the mixing steps, `hashBytes` and the `Fingerprint` start
// state.
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kP4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t kP5 = 0x27D4EB2F165667C5ULL;

// `r` must be 1 to 63: with 0 the right shift would be by 64, which is undefined. Every call here
// passes a constant in that range.
constexpr std::uint64_t rotl(std::uint64_t x, int r) {
    return (x << r) | (x >> (64 - r));
}

// The last mixing of XXH64, so that every input bit reaches every output bit.
constexpr std::uint64_t avalanche(std::uint64_t h) {
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}

// Little-endian reads, so the value is the same on every machine we build for.
std::uint64_t read64(const unsigned char* p) {
    std::uint64_t v = 0;
    // Shifts in bytes from the highest address down, so p[0] ends as the lowest byte.
    for (int i = 7; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

std::uint32_t read32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// One lane step: multiply the input, add it, rotate, multiply again.
std::uint64_t mixRound(std::uint64_t acc, std::uint64_t input) {
    acc += input * kP2;
    acc = rotl(acc, 31);
    return acc * kP1;
}

// Folds a value into an accumulator after mixing it alone, as the end of the 32-byte path does
// with each lane.
std::uint64_t mergeRound(std::uint64_t acc, std::uint64_t value) {
    acc ^= mixRound(0, value);
    return acc * kP1 + kP4;
}

// Feeds the parts of an exam into one hash. Every text goes in with its length,
// and every list with its size, so no two different exams feed the same bytes.
class Fingerprint {
public:
    void number(std::uint64_t value) { state_ = mergeRound(state_, value); }
    void text(std::string_view bytes) {
        // The length goes in first, so "ab" followed by "c" feeds differently from "a" followed by
        // "bc".
        number(bytes.size());
        number(hashBytes(bytes, state_));
    }
    // True feeds 1 and false feeds 2, so neither value feeds 0.
    void flag(bool value) { number(value ? 1 : 2); }

    void json(const Json& value) {
        // The type tag goes in first, so the string "1" and the integer 1 feed different values.
        // Null and any other type not handled below feed only this tag.
        number(static_cast<std::uint64_t>(value.type()));
        switch (value.type()) {
        case Json::value_t::object:
            number(value.size());
            for (const auto& [key, member] : value.items()) {
                text(key);
                json(member);
            }
            break;
        case Json::value_t::array:
            number(value.size());
            for (const Json& item : value) {
                json(item);
            }
            break;
        case Json::value_t::string:
            text(value.get_ref<const std::string&>());
            break;
        case Json::value_t::boolean:
            flag(value.get<bool>());
            break;
        case Json::value_t::number_integer:
            number(static_cast<std::uint64_t>(value.get<std::int64_t>()));
            break;
        case Json::value_t::number_unsigned:
            number(value.get<std::uint64_t>());
            break;
        case Json::value_t::number_float: {
            // Feeds the raw bit pattern, so 0.0 and -0.0 give different fingerprints.
            const double d = value.get<double>();
            std::uint64_t bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            number(bits);
            break;
        }
        default:
            break;
        }
    }

    // Every stored field of a question feeds the hash, lists always with their size first, so
    // changing any of them changes the input.
    void question(const Question& q) {
        text(q.typeText());
        text(q.text);
        number(q.choices.size());
        for (const Choice& c : q.choices) {
            text(c.label);
            text(c.text);
            text(c.imagePath);
            text(c.imageData);
        }
        number(q.correct.size());
        for (const std::string& label : q.correct) {
            text(label);
        }
        text(q.explanation);
        text(q.imagePath);
        text(q.answerImagePath);
        text(q.imageData);
        text(q.answerImageData);
        number(q.sources.size());
        for (const Json& item : q.sources) {
            json(item);
        }
        number(q.targets.size());
        for (const Json& item : q.targets) {
            json(item);
        }
        number(q.mapping.size());
        for (const auto& [source, target] : q.mapping) {
            text(source);
            text(target);
        }
    }

    std::uint64_t value() const { return avalanche(state_); }

private:
    // The state starts at a nonzero constant, so the first number folded in is mixed with more
    // than zero.
    std::uint64_t state_ = kP5;
};

} // namespace

std::uint64_t hashBytes(std::string_view bytes, std::uint64_t seed) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t length = bytes.size();
    const unsigned char* const end = p + length;
    std::uint64_t h = 0;
    // Inputs of 32 bytes or more run through four 8-byte lanes per block; the loop ends with fewer
    // than 32 bytes left.
    if (length >= 32) {
        std::uint64_t v1 = seed + kP1 + kP2;
        std::uint64_t v2 = seed + kP2;
        std::uint64_t v3 = seed;
        std::uint64_t v4 = seed - kP1;
        const unsigned char* const limit = end - 32;
        do {
            v1 = mixRound(v1, read64(p));
            v2 = mixRound(v2, read64(p + 8));
            v3 = mixRound(v3, read64(p + 16));
            v4 = mixRound(v4, read64(p + 24));
            p += 32;
        } while (p <= limit);
        h = rotl(v1, 1) + rotl(v2, 7) + rotl(v3, 12) + rotl(v4, 18);
        h = mergeRound(h, v1);
        h = mergeRound(h, v2);
        h = mergeRound(h, v3);
        h = mergeRound(h, v4);
    } else {
        h = seed + kP5;
    }
    // The tail then takes 8 bytes at a time, then one 4-byte step, then single bytes. For 13 bytes
    // under 32: h = seed + kP5 + 13, one 8-byte step, one 4-byte step, one 1-byte step.
    h += static_cast<std::uint64_t>(length);
    while (p + 8 <= end) {
        h ^= mixRound(0, read64(p));
        h = rotl(h, 27) * kP1 + kP4;
        p += 8;
    }
    if (p + 4 <= end) {
        h ^= static_cast<std::uint64_t>(read32(p)) * kP1;
        h = rotl(h, 23) * kP2 + kP3;
        p += 4;
    }
    while (p < end) {
        h ^= static_cast<std::uint64_t>(*p) * kP5;
        h = rotl(h, 11) * kP1;
        ++p;
    }
    return avalanche(h);
}

std::uint64_t examFingerprint(const Exam& exam) {
    Fingerprint f;
    // Negative values are cast to their two's-complement bit pattern.
    f.number(static_cast<std::uint64_t>(exam.timeLimitMinutes));
    f.number(static_cast<std::uint64_t>(exam.passingScorePercent));
    f.text(exam.questionRange);
    f.flag(exam.shuffleQuestions);
    f.flag(exam.shuffleChoices);
    f.flag(exam.randomQuestions);
    f.number(exam.questions.size());
    for (const Question& q : exam.questions) {
        f.question(q);
    }
    return f.value();
}

// Gives 16 lowercase hex digits, most significant first and zero-padded: 0x2a gives
// "000000000000002a".
std::string fingerprintText(std::uint64_t fingerprint) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = kDigits[fingerprint & 0xF];
        fingerprint >>= 4;
    }
    return out;
}

} // namespace orvanta
