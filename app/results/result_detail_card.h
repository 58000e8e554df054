#pragma once

#include "app/model/detail_entry.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// What one line of a result's details shows: a card for a question entry, or
// a compact row for a line that is not a JSON object.
struct ResultDetailCard {
    enum class Mark { Correct, Wrong, Info };
    enum class Tone { Correct, Wrong, Plain };
    struct ChoiceLine {
        std::string text; // "A. text"
        Tone tone = Tone::Plain;
    };

    bool plain = false;
    // The line itself, for a plain row, or the card's question text.
    std::string text;
    Mark mark = Mark::Info;

    // Question entries.
    std::string heading; // "Question 3 - Correct"
    bool dragDrop = false;
    std::string selectedMapping; // "S1 → T2, S2 → T1"; named regions by name: "IP → Network"
    std::string correctMapping;
    std::vector<ChoiceLine> choices;
    std::string answerLine; // "Answer: A, C"

    static ResultDetailCard from(const DetailLine& line);
};

// The cards of a details text, one per line that is not blank.
std::vector<ResultDetailCard> resultDetailCards(std::string_view details);

} // namespace orvanta
