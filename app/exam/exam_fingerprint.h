#pragma once

#include "app/model/exam.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvanta {

// A 64-bit hash of what an attempt shows and grades: every question's kind, texts,
// choices, answers, pictures and regions, and the attempt settings (time limit,
// pass mark, range, shuffles). The title, description, question numbers and tags
// are left out, so renaming or renumbering keeps an interrupted attempt resumable.
// Stable across runs and platforms: the attempt journal stores it.
std::uint64_t examFingerprint(const Exam& exam);

// The fingerprint as written in a journal: 16 lower-case hex digits.
std::string fingerprintText(std::uint64_t fingerprint);

// A fast, stable 64-bit hash of bytes (the XXH64 construction, seed 0).
std::uint64_t hashBytes(std::string_view bytes, std::uint64_t seed = 0);

} // namespace orvanta
