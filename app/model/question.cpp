/*
 * Reads a Question out of a parsed JSON object, checks whether it can be answered, and turns it
 * back into JSON. fromJson takes fields out of a JSON object it owns, accepting several key
 * spellings, and uppercases the correct labels. It then calls shareQuestionPicture, which swaps a
 * region's copy of the question picture for a small binary marker. writtenRegionItem undoes that
 * swap when the question is written, whether through JsonValueSink here or through the text sink.
 * validate returns the first problem found as a message, or nothing, and the renumber functions
 * number questions from 1 in list order.
 */
#include "app/model/question.h"

#include "app/model/document_fields.h"
#include "app/model/document_reader.h"
#include "app/model/json_value_sink.h"
#include "app/model/question_list.h"
#include "app/model/question_picture.h"
#include "app/text/json_value.h"
#include "app/text/text_util.h"

#include <algorithm>

namespace orvanta {

namespace {

// Moves each region object out of the array under key instead of copying it. A missing key gives
// an empty list.
std::vector<Json> takeRegionItems(Json& json, std::string_view key) {
    std::vector<Json> items;
    if (Json::array_t* array = detail::takeArray(json, key)) {
        detail::requireObjects(*array, key);
        items.reserve(array->size());
        for (Json& item : *array) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

// Each element is turned into text by detail::takeElementText. A missing key gives an empty list.
std::vector<std::string> takeTexts(Json& json, std::string_view key) {
    std::vector<std::string> texts;
    if (Json::array_t* array = detail::takeArray(json, key)) {
        texts.reserve(array->size());
        for (Json& item : *array) {
            texts.push_back(detail::takeElementText(item));
        }
    }
    return texts;
}

LabelMap takeMapping(Json& json) {
    LabelMap mapping;
    Json* value = detail::firstPresent(json, {"mapping"});
    if (value == nullptr) {
        return mapping;
    }
    if (!value->is_object()) {
        throw FormatError("\"mapping\" must be an object");
    }
    // Members are taken in the order value->items() gives them, and each text is moved into the
    // map rather than copied.
    for (auto& [key, target] : value->items()) {
        if (!target.is_string()) {
            throw FormatError("\"mapping\" must hold only texts");
        }
        mapping[key] = std::move(target.get_ref<std::string&>());
    }
    return mapping;
}

// An integer, or text holding one; anything else (3.5, "x") leaves the number absent.
std::optional<std::int64_t> readQnum(const Json& json) {
    return text::parseWholeNumber(json::textOf(json::firstPresent(json, {"qnum"})));
}

} // namespace

Question Question::fromJson(const Json& json) {
    // Copies the document once, then hands the copy to the rvalue overload, which moves strings
    // out of it.
    return fromJson(Json(json));
}

Question Question::fromJson(Json&& json) {
    // Starts as Single; setTypeText then sets the real type, taking "single" when "qtype" is
    // absent.
    Question q(QuestionType::Single, detail::takeText(json, {"text"}));
    q.setTypeText(detail::takeText(json, {"qtype"}, "single"));
    q.qnum = readQnum(json);
    if (Json::array_t* choices = detail::takeArray(json, "choices")) {
        detail::requireObjects(*choices, "choices");
        q.choices.reserve(choices->size());
        for (Json& choice : *choices) {
            q.choices.push_back(Choice::fromJson(std::move(choice)));
        }
    }
    q.correct = takeTexts(json, "correct");
    // Correct labels are stored uppercase, and validate compares them with choice labels that are
    // uppercased too.
    for (std::string& label : q.correct) {
        label = text::toUpper(label);
    }
    q.explanation = detail::takeText(json, {"explanation"});
    q.tags = takeTexts(json, "tags");
    q.imagePath = detail::takeText(json, {"image_path", "imagePath"});
    q.answerImagePath = detail::takeText(json, {"answer_image_path", "answerImagePath"});
    q.imageData = detail::takeText(json, {"image_data", "imageData", "question_image_data",
                                          "questionImageData", "image_base64", "imageBase64",
                                          "embedded_image", "embeddedImage"});
    q.answerImageData = detail::takeText(
        json, {"answer_image_data", "answerImageData", "answer_image_base64", "answerImageBase64"});
    q.sources = takeRegionItems(json, "sources");
    q.targets = takeRegionItems(json, "targets");
    q.mapping = takeMapping(json);
    // Must come after the picture and the regions are read, because it compares the regions'
    // pictures with imageData.
    shareQuestionPicture(q);
    return q;
}

namespace {

constexpr std::uint64_t kQuestionPictureSubtype = 0x51; // 'Q'
constexpr const char* kParentPictureKey = "parent_image_data";

} // namespace

Json questionPictureMarker() {
    // An empty binary value with its own subtype. JSON text has no binary type, so parsed text
    // never yields one that could be mistaken for it.
    return Json::binary({}, kQuestionPictureSubtype);
}

bool isQuestionPictureMarker(const Json& value) {
    // The subtype is checked too, so a binary value without this subtype is not taken for the
    // marker.
    return value.is_binary() && value.get_binary().has_subtype() &&
           value.get_binary().subtype() == kQuestionPictureSubtype;
}

void shareQuestionPicture(Question& question) {
    const std::string& picture = question.imageData;
    // With no picture there is nothing to share, so region items are left as they are.
    if (picture.empty()) {
        return;
    }
    for (std::vector<Json>* items : {&question.sources, &question.targets}) {
        for (Json& item : *items) {
            if (!item.is_object()) {
                continue;
            }
            const auto it = item.find(kParentPictureKey);
            // Only an exact text match is replaced, so a region whose picture differs keeps its
            // own copy.
            if (it != item.end() && it->is_string() &&
                it->get_ref<const std::string&>() == picture) {
                *it = questionPictureMarker();
            }
        }
    }
}

Json writtenRegionItem(const Json& item, const std::string& questionPicture) {
    if (!item.is_object()) {
        return item;
    }
    const auto it = item.find(kParentPictureKey);
    if (it == item.end() || !isQuestionPictureMarker(*it)) {
        return item;
    }
    // Copies the item and puts the picture text back under the key, leaving the stored question
    // with its marker.
    Json written = item;
    written[kParentPictureKey] = questionPicture;
    return written;
}

std::string_view Question::typeText() const {
    // For a type outside the known ones, the text read from the file is returned as it was, so it
    // is written back unchanged.
    return qtype == QuestionType::Other ? std::string_view(otherType) : questionTypeText(qtype);
}

void Question::setTypeText(std::string text) {
    qtype = questionTypeFromText(text);
    if (qtype == QuestionType::Other) {
        otherType = std::move(text);
    } else {
        otherType.clear();
    }
}

Json Question::toJson() const {
    JsonValueSink sink;
    visitQuestionFields(*this, sink);
    // sink is local, so its object can be moved out.
    return std::move(sink.object);
}

namespace {

// The labels of the regions a candidate can see: the text form of "label", kept
// when it is not blank (the canvas and the mapping editor pass over the others).
std::vector<std::string> regionLabels(const std::vector<Json>& items) {
    std::vector<std::string> labels;
    for (const Json& item : items) {
        std::string label = item.is_object() ? json::textOf(item, {"label"}) : std::string();
        // Blank labels are skipped, but kept labels are not trimmed, so " A" and "A" stay
        // different labels.
        if (!text::trimView(label).empty()) {
            labels.push_back(std::move(label));
        }
    }
    return labels;
}

// Without a picture the candidate sees each region as a box with its text; a
// region without text of its own would show only its label.
bool canBeShownWithoutPicture(const std::vector<Json>& sources, const std::vector<Json>& targets) {
    // Regions without a non-blank label are passed over. For example, one labelled target with
    // "text": "Paris" gives true; adding a labelled source with nothing but its label gives false;
    // no labelled region at all also gives false.
    bool any = false;
    for (const auto* items : {&sources, &targets}) {
        for (const Json& item : *items) {
            if (!item.is_object() || text::trimView(json::textOf(item, {"label"})).empty()) {
                continue;
            }
            any = true;
            bool hasText = false;
            for (const char* key : {"text", "title", "name", "value", "answer"}) {
                if (!text::trimView(json::textOf(item, {key})).empty()) {
                    hasText = true;
                    break;
                }
            }
            if (!hasText) {
                return false;
            }
        }
    }
    return any;
}

bool holds(const std::vector<std::string>& labels, std::string_view label) {
    // A linear search, since the label lists are plain vectors.
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

// A drag-and-drop question a candidate can answer correctly: a picture to drag on
// (or regions that all say what they are), regions of both kinds, and a mapping
// that places every source on a target that exists. Labels are matched exactly,
// as the canvas matches them.
std::optional<std::string> dragDropProblem(const Question& q) {
    // Only where a picture could come from; decoding it is the canvas's work.
    if (questionPictureSources(q).empty() && !canBeShownWithoutPicture(q.sources, q.targets)) {
        // The checks run in order and the first failure is returned, so a question with no picture
        // source and no regions reports the picture.
        return "No question picture";
    }
    const std::vector<std::string> sources = regionLabels(q.sources);
    const std::vector<std::string> targets = regionLabels(q.targets);
    if (sources.empty()) {
        return "No source region";
    }
    if (targets.empty()) {
        return "No target region";
    }
    // Every source must be mapped, but targets may be left unused.
    for (const std::string& source : sources) {
        if (!q.mapping.contains(source)) {
            return "Source " + source + " is not mapped to a target";
        }
    }
    // The reverse check: each pair must name an existing source and target, so a pair naming a
    // region that is no longer there is reported.
    for (const auto& [source, target] : q.mapping) {
        if (!holds(sources, source)) {
            return "Mapping names missing source " + source;
        }
        if (!holds(targets, target)) {
            return "Source " + source + " is mapped to missing target " + target;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> Question::validate() const {
    if (text::trimView(text).empty()) {
        return "Question text empty";
    }
    // Single and Multiple always return from this branch, so the checks below apply only to other
    // types.
    if (qtype == QuestionType::Single || qtype == QuestionType::Multiple) {
        if (choices.empty()) {
            return "No choices";
        }
        std::vector<std::string> labels;
        labels.reserve(choices.size());
        for (const Choice& c : choices) {
            std::string label = text::toUpper(c.label);
            // The exam marks and scores choices by label: two with one label are
            // both chosen by a click on either.
            if (std::find(labels.begin(), labels.end(), label) != labels.end()) {
                // Labels are compared uppercased, so "a" and "A" clash, and two empty labels get
                // their own message.
                return label.empty() ? std::string("Two choices have no label")
                                     : "Choice label " + label + " is used twice";
            }
            labels.push_back(std::move(label));
        }
        for (const std::string& label : correct) {
            // Each correct label must name a choice. This is checked before the count, so a wrong
            // label is reported as such.
            if (std::find(labels.begin(), labels.end(), text::toUpper(label)) == labels.end()) {
                return "Correct answer not in choices";
            }
        }
        if (qtype == QuestionType::Single && correct.size() != 1) {
            return "Single must have one correct answer";
        }
        if (qtype == QuestionType::Multiple && correct.empty()) {
            return "Multiple must have at least one correct answer";
        }
        return std::nullopt;
    }
    if (qtype == QuestionType::TrueFalse) {
        // The answer must be exactly "A" or "B", compared as stored without uppercasing.
        if (correct.size() != 1 || (correct[0] != "A" && correct[0] != "B")) {
            return "True/False answer invalid";
        }
    }
    if (qtype == QuestionType::DragDrop) {
        return dragDropProblem(*this);
    }
    // Any other type passes once its text is not blank.
    return std::nullopt;
}

void renumberQuestionsSequentially(std::vector<Question>& questions) {
    for (std::size_t i = 0; i < questions.size(); ++i) {
        // Numbers start at 1, so the third question gets qnum 3.
        questions[i].qnum = static_cast<std::int64_t>(i + 1);
    }
}

void renumberQuestionsSequentially(QuestionList& questions) {
    // Reads through a const view, so writable access by index is used only for a question whose
    // number changes.
    const QuestionList& read = questions;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const auto number = static_cast<std::int64_t>(i + 1);
        if (read[i].qnum != number) {
            questions[i].qnum = number;
        }
    }
}

} // namespace orvanta
