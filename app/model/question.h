#pragma once

#include "app/model/choice.h"
#include "app/model/label_map.h"
#include "app/model/question_type.h"
#include "app/text/json.h"
#include "app/text/shared_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

struct Question {
    Question() = default;
    Question(QuestionType qtype, std::string text) : qtype(qtype), text(std::move(text)) {}

    QuestionType qtype = QuestionType::Single;
    // The type as it was read when it names no known type (qtype is Other);
    // written back unchanged. Empty for every known type.
    std::string otherType;
    std::string text;
    std::optional<std::int64_t> qnum;
    std::vector<Choice> choices;
    std::vector<std::string> correct;
    std::string explanation;
    std::vector<std::string> tags;
    std::string imagePath;
    std::string answerImagePath;
    SharedText imageData;
    SharedText answerImageData;
    std::vector<Json> sources; // region items, each an object kept with every key it had
    std::vector<Json> targets;
    LabelMap mapping;

    // The type as it is written.
    std::string_view typeText() const;
    // Sets the type from its written text, keeping a text no known type has.
    void setTypeText(std::string text);

    // Throws FormatError when a list, object or text value has the wrong kind.
    static Question fromJson(const Json& json);
    static Question fromJson(Json&& json);
    Json toJson() const;

    // The first problem found, or nothing when the question can be used.
    std::optional<std::string> validate() const;

    bool operator==(const Question&) const = default;
};

// A region item's "parent_image_data" that is the question's own picture is
// held in memory as this marker instead of a copy of the picture, and written
// back as the picture; an item with a picture of its own keeps it.
Json questionPictureMarker();
bool isQuestionPictureMarker(const Json& value);
// Turns every region item's copy of the question's picture into the marker.
void shareQuestionPicture(Question& question);
// `item` as it is written, the marker replaced by the question's picture.
Json writtenRegionItem(const Json& item, const std::string& questionPicture);

void renumberQuestionsSequentially(std::vector<Question>& questions);
class QuestionList;
// Changes only the questions whose number is not already right.
void renumberQuestionsSequentially(QuestionList& questions);

} // namespace orvanta
