/*
 * Reads a Moodle XML question bank into questions and an import report, using pugixml.
 * Reader::read parses the whole buffer, reports a missing <quiz> element, and passes each
 * <question> to readQuestion. When parsing fails, it keeps only the questions whose end tag came
 * before the error and then reports where the error is. readQuestion remembers the latest category
 * entry and sends the question to multichoice, trueFalse or dragDrop. It then adds text, pictures,
 * explanation and tags. Picture problems and <single> mismatches become skipped entries that carry
 * the built question as a repair when one is possible. The per-question members are reset in
 * readQuestion (sourceLabels_ in dragDrop), and skipHere and place read them.
 */
#include "app/import/moodle_xml_reader.h"

#include "app/import/html_to_text.h"
#include "app/import/picture_size.h"
#include "app/model/exam_images.h"
#include "app/text/base64.h"
#include "app/text/text_util.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

namespace orvanta {

namespace {

// No DOCTYPE processing: pugixml then skips a document type declaration whole and
// never defines an entity from it, so only XML's own and numeric references expand.
constexpr unsigned kParseOptions =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute;

// Default size of a drop zone whose drag item is a text: Moodle sizes it by the
// text as drawn, which a file does not say.
constexpr std::int64_t kTextZoneHeight = 32;
// The bounds that textZone clamps a text item's width to. The minimum is also the width of a zone
// whose drop names no drag item.
constexpr std::int64_t kTextZoneMinWidth = 40;
constexpr std::int64_t kTextZoneMaxWidth = 400;

// 1-based line of a byte offset, from the line starts found once.
class LineIndex {
public:
    explicit LineIndex(std::string_view bytes) : bytes_(bytes) {}

    std::size_t lineOf(std::ptrdiff_t offset) {
        if (!built_) {
            for (std::size_t at = 0; (at = bytes_.find('\n', at)) != std::string_view::npos; ++at) {
                breaks_.push_back(at);
            }
            built_ = true;
        }
        const auto at = static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0));
        return static_cast<std::size_t>(std::lower_bound(breaks_.begin(), breaks_.end(), at) -
                                        breaks_.begin()) +
               1;
    }

private:
    std::string_view bytes_;
    std::vector<std::size_t> breaks_;
    bool built_ = false;
};

bool isText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

std::string escapedHtml(std::string_view s) {
    std::string out;
    appendEscapedMarkup(out, s);
    return out;
}

// The content of an element as text. HTML kept in CDATA or escaped (the usual
// forms) is the element's text; HTML written as XML elements is written back out
// as HTML, walking the tree without recursion, however deep it is nested.
std::string elementContent(const pugi::xml_node& element) {
    // A first pass decides the form of the content. With no element children, the text and CDATA
    // are joined as they are. Comments and processing instructions are neither, so they are
    // skipped.
    bool elements = false;
    std::string out;
    for (const pugi::xml_node& child : element.children()) {
        if (isText(child)) {
            out += child.value();
        } else if (child.type() == pugi::node_element) {
            elements = true;
        }
    }
    if (!elements) {
        return out;
    }
    out.clear();
    pugi::xml_node node = element.first_child();
    // Markup is rebuilt by walking the tree in pre-order with escaped text and attributes. <p>Hi
    // <b>x</b></p> comes back as written. An element without children is closed at once. Climbing
    // through parents closes each one until a sibling is found or the walk is back at `element`.
    while (node && node != element) {
        if (isText(node)) {
            out += escapedHtml(node.value());
        } else if (node.type() == pugi::node_element) {
            out += '<';
            out += node.name();
            for (const pugi::xml_attribute& a : node.attributes()) {
                out += ' ';
                out += a.name();
                out += "=\"" + escapedHtml(a.value()) + '"';
            }
            out += '>';
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            out += "</" + std::string(node.name()) + '>';
        }
        while (node != element && !node.next_sibling()) {
            node = node.parent();
            if (node != element) {
                out += "</" + std::string(node.name()) + '>';
            }
        }
        if (node != element) {
            node = node.next_sibling();
        }
    }
    return out;
}

// The text of `<name><text>...</text></name>` under `node`, raw.
std::string childText(const pugi::xml_node& node, const char* name) {
    // A missing element is a null pugixml node whose walk finds no children, so the result is
    // empty.
    return elementContent(node.child(name).child("text"));
}

std::string trimmed(std::string_view s) {
    return text::trim(s);
}

// The readable text of a text element with a format attribute (questiontext,
// answer, generalfeedback), with the raw HTML for finding its pictures.
struct FormattedText {
    std::string text;
    std::string html;
};

// plain_text and markdown are taken as they are and their html is cleared. moodle_auto_format
// turns newlines into <br> so that htmlToText keeps the line breaks. Any other format, or none, is
// read as HTML.
FormattedText formattedText(const pugi::xml_node& element) {
    FormattedText out;
    out.html = elementContent(element.child("text"));
    const std::string_view format = element.attribute("format").value();
    if (format == "plain_text" || format == "markdown") {
        out.text = trimmed(out.html);
        out.html.clear();
    } else if (format == "moodle_auto_format") {
        std::string html;
        for (const char c : out.html) {
            html += c == '\n' ? std::string("<br>") : std::string(1, c);
        }
        out.text = trimmed(htmlToText(html));
    } else {
        out.text = trimmed(htmlToText(out.html));
    }
    return out;
}

// The whole trimmed string must be a number: "0.5" gives 0.5, while "", "1x", an out-of-range
// value or "inf" give the fallback.
double numberOr(std::string_view s, double fallback) {
    const std::string_view t = text::trimView(s);
    double value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    return t.empty() || error != std::errc() || end != t.data() + t.size() || !std::isfinite(value)
               ? fallback
               : value;
}

// Rounds to the nearest whole number, halves away from zero ("2.5" gives 3). Magnitudes of 1e15 or
// more give the fallback.
std::int64_t wholeOr(std::string_view s, std::int64_t fallback) {
    const double value = numberOr(s, static_cast<double>(fallback));
    return std::abs(value) < 1e15 ? std::llround(value) : fallback;
}

// "A".."Z", then "AA", "AB", ... as spreadsheets count.
std::string choiceLabel(std::size_t index) {
    // Traced for 26: index becomes 27, then 26 gives 'A' and leaves 1, then 0 gives 'A' again, so
    // the label is "AA". Index 0 gives "A" and 25 gives "Z".
    std::string label;
    ++index;
    while (index > 0) {
        --index;
        label.insert(label.begin(), static_cast<char>('A' + index % 26));
        index /= 26;
    }
    return label;
}

// "[l, t, r, b]" of numbers, as the writer puts region rectangles; nothing otherwise.
std::optional<Json> coordsValue(std::string_view s) {
    std::string_view t = text::trimView(s);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') {
        return std::nullopt;
    }
    t = t.substr(1, t.size() - 2);
    Json coords = Json::array();
    // At most 16 values are read and any beyond are ignored. Whole numbers stay integers and
    // others become doubles, so "[10, 20.5, 30, 40]" keeps that mix. Any part that is not a number
    // rejects the whole value.
    while (!t.empty() && coords.size() < 16) {
        const std::size_t comma = t.find(',');
        const std::string_view part = text::trimView(t.substr(0, comma));
        std::int64_t whole = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), whole);
        if (!part.empty() && error == std::errc() && end == part.data() + part.size()) {
            coords.push_back(whole);
        } else {
            const double value = numberOr(part, std::nan(""));
            if (std::isnan(value)) {
                return std::nullopt;
            }
            coords.push_back(value);
        }
        t = comma == std::string_view::npos ? std::string_view() : t.substr(comma + 1);
    }
    return coords;
}

struct EmbeddedFile {
    std::string name;
    std::string_view base64;
};

std::vector<EmbeddedFile> filesOf(const pugi::xml_node& element) {
    std::vector<EmbeddedFile> files;
    for (const pugi::xml_node& file : element.children("file")) {
        const std::string_view encoding = file.attribute("encoding").value();
        if (encoding.empty() || encoding == "base64") {
            files.push_back({file.attribute("name").value(), file.child_value()});
        }
    }
    return files;
}

// A picture read from a file element: its Base64 and pixel size, or what is wrong.
struct Picture {
    std::string base64;
    std::optional<PixelSize> size;
    std::string problem;
};

// The cleaned Base64 is kept, not the decoded bytes. The pixel size can still be missing when
// pictureSize cannot read it.
Picture pictureOf(const EmbeddedFile& file) {
    Picture picture;
    std::string cleaned = cleanBase64ImageData(file.base64);
    const std::optional<Bytes> bytes = base64Decode(cleaned);
    if (!bytes || !looksLikePicture(bytes->data(), bytes->size())) {
        picture.problem =
            "the file " +
            (file.name.empty() ? std::string("without a name") : "\"" + file.name + "\"") +
            " is not a picture (PNG, JPEG, GIF, BMP or WebP)";
        return picture;
    }
    picture.size = pictureSize(bytes->data(), bytes->size());
    picture.base64 = std::move(cleaned);
    return picture;
}

// The picture that a text element shows: the first of its own files that its HTML
// refers to, or its first file when the HTML refers to none.
std::optional<Picture> shownPicture(const pugi::xml_node& element, const std::string& html) {
    const std::vector<EmbeddedFile> files = filesOf(element);
    if (files.empty()) {
        return std::nullopt;
    }
    const std::vector<std::string> names = pluginFileImages(html);
    if (names.empty()) {
        return pictureOf(files.front());
    }
    for (const std::string& name : names) {
        for (const EmbeddedFile& file : files) {
            if (file.name == name) {
                return pictureOf(file);
            }
        }
    }
    return std::nullopt;
}

// "$course$/top/Maths//Stats" loses "$course$/" and "top/", and its doubled slash becomes single,
// giving "Maths/Stats". "top" alone gives no tag, and a "$" path without "$/" gives an empty one.
std::string categoryTag(std::string_view path) {
    std::string_view rest = text::trimView(path);
    if (rest.size() > 1 && rest.front() == '$') {
        const std::size_t close = rest.find("$/");
        rest = close == std::string_view::npos ? std::string_view() : rest.substr(close + 2);
    }
    if (rest == "top") {
        return {};
    }
    if (rest.substr(0, 4) == "top/") {
        rest = rest.substr(4);
    }
    // A "/" inside a category's name is written doubled.
    std::string tag;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        tag += rest[i];
        i += rest[i] == '/' && i + 1 < rest.size() && rest[i + 1] == '/' ? 1 : 0;
    }
    return text::trim(tag);
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes), lines_(bytes) {}

    // pugixml leaves the tree it built before an error, so a failed parse can still yield
    // questions. A missing <quiz> is reported only when the parse succeeded. A null quiz has no
    // children, so the loop does nothing.
    TextBankRead read() {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed =
            doc.load_buffer(bytes_.data(), bytes_.size(), kParseOptions, pugi::encoding_auto);
        const pugi::xml_node quiz = doc.child("quiz");
        if (!quiz && parsed) {
            skip(1, firstWordsOf(bytes_.substr(0, 200)),
                 "no <quiz> element: this is not a Moodle XML question bank");
        }
        for (const pugi::xml_node& q : quiz.children("question")) {
            // Reading stops at the first question cut off by the error. Questions fully inside the
            // well-formed part are read normally.
            if (!parsed && !complete(q, parsed.offset)) {
                skip(lines_.lineOf(q.offset_debug()), firstWordsOf(questionWords(q)),
                     "the question is cut off where the XML stops being well formed");
                break;
            }
            readQuestion(q);
        }
        if (!parsed) {
            skip(lines_.lineOf(parsed.offset), firstWordsOf(from(parsed.offset).substr(0, 200)),
                 std::string("the XML is not well formed here (") + parsed.description() +
                     "); nothing after this point is read");
        }
        // The stable sort puts report entries in file order, since the parse-error entry is added
        // after the questions' entries.
        std::stable_sort(
            out_.report.skipped.begin(), out_.report.skipped.end(),
            [](const SkippedBlock& a, const SkippedBlock& b) { return a.line < b.line; });
        out_.report.questionsRead = out_.questions.size();
        return std::move(out_);
    }

private:
    // The bytes from an offset that pugixml gives on. Offsets count in the text
    // it parsed, which is longer or shorter than the bytes when it converted them
    // from UTF-16 or UTF-32.
    std::string_view from(std::ptrdiff_t offset) const {
        // Clamps a negative offset to 0 and gives empty text past the end, because a converted
        // encoding can shift offsets outside the bytes.
        const auto at = static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0));
        return at < bytes_.size() ? bytes_.substr(at) : std::string_view();
    }

    // A question of a partly parsed file is whole when its end tag came before the error.
    bool complete(const pugi::xml_node& q, std::ptrdiff_t errorOffset) const {
        const std::ptrdiff_t start = q.offset_debug();
        // A negative start, which pugixml gives when it has no offset, counts as not whole.
        if (start < 0 || errorOffset <= start) {
            return start >= 0;
        }
        const std::string_view part =
            from(start).substr(0, static_cast<std::size_t>(errorOffset - start));
        // "</question" counts only when blanks and then '>' follow it. "</questiontext>" fails
        // because 't' comes next.
        for (std::size_t at = part.find("</question"); at != std::string_view::npos;
             at = part.find("</question", at + 1)) {
            std::size_t end = at + 10;
            while (end < part.size() &&
                   std::string_view(" \t\r\n").find(part[end]) != std::string_view::npos) {
                ++end;
            }
            if (end < part.size() && part[end] == '>') {
                return true; // not </questiontext>
            }
        }
        return false;
    }

    // Falls back to the question's <name> when its text is empty.
    static std::string questionWords(const pugi::xml_node& q) {
        std::string words = formattedText(q.child("questiontext")).text;
        return words.empty() ? trimmed(childText(q, "name")) : words;
    }

    void skip(std::size_t line, std::string firstWords, std::string reason,
              std::optional<Question> repaired = std::nullopt) {
        SkippedBlock block;
        block.line = line;
        block.firstWords = std::move(firstWords);
        block.reason = std::move(reason);
        if (repaired) {
            block.repaired = RepairedQuestion{std::move(*repaired), {}};
        }
        out_.report.skipped.push_back(std::move(block));
    }

    // A report line about the question being read; its line and first words are
    // only worked out here, since most questions need neither.
    void skipHere(std::string reason, std::optional<Question> repaired = std::nullopt) {
        skip(lines_.lineOf(question_.offset_debug()),
             firstWordsOf(questionText_.empty() ? trimmed(childText(question_, "name"))
                                                : std::string(questionText_)),
             std::move(reason), std::move(repaired));
    }

    void readQuestion(const pugi::xml_node& q) {
        const std::string_view type = q.attribute("type").value();
        // A category entry sets the tag for every later question until the next category entry.
        if (type == "category") {
            category_ = categoryTag(childText(q, "category"));
            return;
        }
        const FormattedText questionText = formattedText(q.child("questiontext"));
        question_ = q;
        questionText_ = questionText.text;
        // Resets the per-question report state, since the reader is reused for every question.
        problems_.clear();
        repairable_ = true;
        mismatch_.reset();

        std::optional<Question> question;
        if (type == "multichoice") {
            question = multichoice(q);
        } else if (type == "truefalse") {
            question = trueFalse(q);
        } else if (type == "ddimageortext") {
            question = dragDrop(q);
        } else {
            skipHere(type.empty() ? std::string("a question without a type")
                                  : "a " + std::string(type) +
                                        " question, a type this program does not take");
            return;
        }
        if (!question) {
            return;
        }
        // The text is checked after the type's own checks, so a question failing both is reported
        // for its type-specific fault.
        question->text = questionText.text;
        if (question->text.empty()) {
            skipHere("no question text");
            return;
        }
        // A drag-and-drop question's picture is its background.
        const bool background = question->qtype == QuestionType::DragDrop;
        if (const auto picture = background
                                     ? std::nullopt
                                     : shownPicture(q.child("questiontext"), questionText.html)) {
            if (picture->problem.empty()) {
                question->imageData = picture->base64;
            } else {
                problems_.push_back("question picture: " + picture->problem);
            }
        }
        const pugi::xml_node feedback = q.child("generalfeedback");
        const FormattedText explanation = formattedText(feedback);
        question->explanation = explanation.text;
        if (const auto picture = shownPicture(feedback, explanation.html)) {
            if (picture->problem.empty()) {
                question->answerImageData = picture->base64;
            } else {
                problems_.push_back("feedback picture: " + picture->problem);
            }
        }
        // A tag is read from <tag><text>, or from <tag> itself when there is no <text>. addTag
        // drops empty and repeated tags, and the category comes last.
        for (const pugi::xml_node& tag : q.child("tags").children("tag")) {
            const pugi::xml_node text = tag.child("text");
            addTag(*question, trimmed(text ? elementContent(text) : elementContent(tag)));
        }
        addTag(*question, category_);
        if (question->qtype == QuestionType::DragDrop) {
            shareQuestionPicture(*question);
        }
        // Picture problems take precedence over a <single> mismatch. Only a repairable question is
        // attached, which lets it be imported without the bad picture.
        if (!problems_.empty()) {
            std::string reason;
            for (const std::string& p : problems_) {
                reason += (reason.empty() ? "" : "; ") + p;
            }
            if (repairable_) {
                reason += "; can be imported without that picture";
            }
            skipHere(reason,
                     repairable_ ? std::optional<Question>(std::move(*question)) : std::nullopt);
            return;
        }
        if (mismatch_) {
            skipHere(*mismatch_, std::move(*question));
            return;
        }
        out_.questions.push_back(std::move(*question));
    }

    static void addTag(Question& question, std::string tag) {
        if (!tag.empty() &&
            std::find(question.tags.begin(), question.tags.end(), tag) == question.tags.end()) {
            question.tags.push_back(std::move(tag));
        }
    }

    // An answer is correct when its fraction is above 0, as in "100" or "50". A bad answer picture
    // is recorded but does not stop the reading.
    std::optional<Question> multichoice(const pugi::xml_node& q) {
        Question question;
        for (const pugi::xml_node& answer : q.children("answer")) {
            const FormattedText text = formattedText(answer);
            Choice choice;
            choice.label = choiceLabel(question.choices.size());
            choice.text = text.text;
            if (const auto picture = shownPicture(answer, text.html)) {
                if (picture->problem.empty()) {
                    choice.imageData = picture->base64;
                } else {
                    problems_.push_back("answer " + choice.label + ": " + picture->problem);
                }
            }
            if (numberOr(answer.attribute("fraction").value(), 0) > 0) {
                question.correct.push_back(choice.label);
            }
            question.choices.push_back(std::move(choice));
        }
        if (question.choices.empty()) {
            skipHere("a multiple-choice question without answers");
            return std::nullopt;
        }
        if (question.correct.empty()) {
            skipHere("no answer gives marks (every fraction is 0 or less)");
            return std::nullopt;
        }
        const bool several = question.correct.size() > 1;
        question.qtype = several ? QuestionType::Multiple : QuestionType::Single;
        // Only "true"/"1" or "false"/"0" are compared against the marks. A missing or other
        // <single> value skips the check, and the type always follows the marks.
        const std::string single = text::toLowerAscii(trimmed(q.child_value("single")));
        const bool saysSingle = single == "true" || single == "1";
        const bool saysMultiple = single == "false" || single == "0";
        if (several && saysSingle) {
            mismatch_ = "<single> says one answer, yet " + std::to_string(question.correct.size()) +
                        " answers give marks; can be imported as a question with several answers";
        } else if (!several && saysMultiple) {
            mismatch_ = "<single> says several answers, yet only answer " +
                        question.correct.front() +
                        " gives marks; can be imported as a question with one answer";
        }
        return question;
    }

    std::optional<Question> trueFalse(const pugi::xml_node& q) {
        // The choices are fixed as A "True" and B "False". An answer with marks is matched by its
        // lower-cased text, and any other text is ignored.
        Question question(QuestionType::TrueFalse, {});
        question.choices = {Choice{"A", "True", {}, {}}, Choice{"B", "False", {}, {}}};
        for (const pugi::xml_node& answer : q.children("answer")) {
            const std::string text = text::toLowerAscii(formattedText(answer).text);
            if (numberOr(answer.attribute("fraction").value(), 0) <= 0) {
                continue;
            }
            if (text == "true" || text == "false") {
                question.correct.push_back(text == "true" ? "A" : "B");
            }
        }
        // Exactly one of the two may give marks.
        if (question.correct.size() != 1) {
            skipHere(question.correct.empty() ? "neither \"true\" nor \"false\" gives marks"
                                              : "both \"true\" and \"false\" give marks");
            return std::nullopt;
        }
        return question;
    }

    std::optional<Question> dragDrop(const pugi::xml_node& q) {
        Question question(QuestionType::DragDrop, {});
        std::optional<PixelSize> size;
        const std::vector<EmbeddedFile> background = filesOf(q);
        if (!background.empty()) {
            Picture picture = pictureOf(background.front());
            if (!picture.problem.empty()) {
                skipHere("background: " + picture.problem);
                return std::nullopt;
            }
            question.imageData = std::move(picture.base64);
            size = picture.size;
        }
        const bool onPicture = !question.imageData.empty();

        // A drag item's number, text and picture size, which are used to size the drop zones
        // placed under it.
        struct Drag {
            std::int64_t no = 0;
            std::string text;
            std::optional<PixelSize> pictureSize;
        };
        std::vector<Drag> drags;
        for (const pugi::xml_node& drag : q.children("drag")) {
            Drag d;
            // A missing or unreadable <no> defaults to the item's position, 1-based. A missing
            // label becomes "S" plus that number, and the text is kept only when it differs from
            // the label.
            d.no = wholeOr(drag.child_value("no"), static_cast<std::int64_t>(drags.size()) + 1);
            d.text = trimmed(drag.child_value("text"));
            Json item = Json::object();
            const std::string label = trimmed(drag.child_value("label"));
            item["label"] = label.empty() ? "S" + std::to_string(d.no) : label;
            if (!d.text.empty() && d.text != item["label"].get<std::string>()) {
                item["text"] = d.text;
            }
            if (auto coords = coordsValue(drag.child_value("coords"))) {
                item["coords"] = std::move(*coords);
            }
            const std::vector<EmbeddedFile> files = filesOf(drag);
            if (!files.empty()) {
                Picture picture = pictureOf(files.front());
                if (!picture.problem.empty()) {
                    problems_.push_back("drag item " + std::to_string(d.no) + ": " +
                                        picture.problem);
                    // A broken drag-item picture cannot be dropped the way a question picture can,
                    // so the question is not offered as a repair.
                    repairable_ = false;
                } else {
                    d.pictureSize = picture.size;
                    item["crop_image_data"] = std::move(picture.base64);
                }
            }
            if (onPicture) {
                item["parent_image_data"] = questionPictureMarker();
            }
            drags.push_back(std::move(d));
            question.sources.push_back(std::move(item));
        }

        // Collects the source labels so that place can name copies that do not clash with them.
        std::set<std::string> targetLabels;
        sourceLabels_.clear();
        for (const Json& item : question.sources) {
            sourceLabels_.insert(item.at("label").get<std::string>());
        }
        std::vector<std::pair<std::size_t, std::string>> placements;
        std::size_t dropIndex = 0;
        for (const pugi::xml_node& drop : q.children("drop")) {
            ++dropIndex;
            const std::int64_t no =
                wholeOr(drop.child_value("no"), static_cast<std::int64_t>(dropIndex));
            // A <choice> of 0, or none, places no item. A positive choice naming no drag item
            // rejects the question.
            const std::int64_t choice = wholeOr(drop.child_value("choice"), 0);
            const auto chosen = std::find_if(drags.begin(), drags.end(),
                                             [&](const Drag& d) { return d.no == choice; });
            if (choice > 0 && chosen == drags.end()) {
                skipHere("drop zone " + std::to_string(no) + " names drag item " +
                         std::to_string(choice) + ", which the question does not have");
                return std::nullopt;
            }
            const std::string given = trimmed(drop.child_value("label"));
            const std::string label = given.empty() ? "T" + std::to_string(no) : given;
            // With repeated labels only the first drop becomes a target, but every drop's
            // placement is still recorded against that label.
            if (targetLabels.insert(label).second) {
                Json item = Json::object();
                item["label"] = label;
                const std::string text = trimmed(drop.child_value("text"));
                if (!text.empty() && text != label) {
                    item["text"] = text;
                }
                if (auto coords = coordsValue(drop.child_value("coords"))) {
                    if (!zoneFits(*coords, size, no)) {
                        return std::nullopt;
                    }
                    item["coords"] = std::move(*coords);
                } else if (onPicture) {
                    // Without coords, the zone's top-left comes from xleft/ytop and it is sized by
                    // the chosen item. For "Paris" the size is 61 × 32, and at x = 500 on a
                    // 540-pixel-wide picture the right edge is clipped to 540.
                    const std::int64_t x = wholeOr(drop.child_value("xleft"), 0);
                    const std::int64_t y = wholeOr(drop.child_value("ytop"), 0);
                    if (size && (x < 0 || y < 0 || x >= size->width || y >= size->height)) {
                        zoneOutside(no, size);
                        return std::nullopt;
                    }
                    PixelSize zone{kTextZoneMinWidth, kTextZoneHeight};
                    if (chosen != drags.end()) {
                        zone = chosen->pictureSize.value_or(textZone(chosen->text));
                    }
                    std::int64_t right = x + zone.width;
                    std::int64_t bottom = y + zone.height;
                    if (size) {
                        right = std::min(right, size->width);
                        bottom = std::min(bottom, size->height);
                    }
                    item["coords"] = Json::array({x, y, right, bottom});
                }
                if (onPicture) {
                    item["parent_image_data"] = questionPictureMarker();
                }
                question.targets.push_back(std::move(item));
            }
            if (chosen != drags.end()) {
                placements.emplace_back(static_cast<std::size_t>(chosen - drags.begin()), label);
            }
        }
        // The mapping in the order of the drag items, as the mapping editor keeps it.
        std::stable_sort(placements.begin(), placements.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [source, target] : placements) {
            place(question, source, target);
        }
        // Sources and targets are checked after the mapping is built, so a question with both but
        // no named placements is reported by the next check instead.
        if (question.sources.empty() || question.targets.empty()) {
            skipHere(question.sources.empty() ? "a drag-and-drop question without drag items"
                                              : "a drag-and-drop question without drop zones");
            return std::nullopt;
        }
        if (question.mapping.empty()) {
            skipHere("no drop zone names the drag item that belongs on it");
            return std::nullopt;
        }
        return question;
    }

    // Counts UTF-8 characters by skipping continuation bytes, so "é" counts once. The width is 16
    // + 9 per character for up to 64 characters, clamped to 40..400: one character gives 25,
    // raised to 40, and 64 give 592, cut to 400.
    static PixelSize textZone(std::string_view text) {
        std::size_t characters = 0;
        for (const char c : text) {
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        const auto width =
            static_cast<std::int64_t>(16 + 9 * std::min<std::size_t>(characters, 64));
        return {std::clamp(width, kTextZoneMinWidth, kTextZoneMaxWidth), kTextZoneHeight};
    }

    // Both callers pass a size that is present.
    void zoneOutside(std::int64_t no, const std::optional<PixelSize>& size) {
        skipHere("drop zone " + std::to_string(no) + " lies outside its " +
                 std::to_string(size->width) + " \u00D7 " + std::to_string(size->height) +
                 " picture");
    }

    // Without a picture size, or with fewer than four numbers, nothing is checked. On a 540 × 400
    // picture, [500, 10, 560, 40] fails because its right edge 560 lies past 540.
    bool zoneFits(const Json& coords, const std::optional<PixelSize>& size, std::int64_t no) {
        if (!size || coords.size() < 4) {
            return true;
        }
        const double l = coords[0].get<double>();
        const double t = coords[1].get<double>();
        const double r = coords[2].get<double>();
        const double b = coords[3].get<double>();
        const auto w = static_cast<double>(size->width);
        const auto h = static_cast<double>(size->height);
        if (l < 0 || t < 0 || r > w || b > h || l >= w || t >= h) {
            zoneOutside(no, size);
            return false;
        }
        return true;
    }

    // The drag item at `index` belongs on `target`. A drag item that belongs on
    // several zones (Moodle's "infinite" items) becomes one source per zone, since
    // a source here is placed once.
    void place(Question& question, std::size_t index, const std::string& target) {
        const std::string label = question.sources[index].at("label").get<std::string>();
        const auto placed = question.mapping.find(label);
        if (placed == question.mapping.end()) {
            question.mapping[label] = target;
            return;
        }
        if (placed->second == target) {
            return;
        }
        // The copy's number starts at one past the source count and rises past any label already
        // taken.
        std::size_t n = question.sources.size() + 1;
        while (sourceLabels_.count("S" + std::to_string(n)) > 0) {
            ++n;
        }
        const std::string copy = "S" + std::to_string(n);
        sourceLabels_.insert(copy);
        Json item = question.sources[index];
        // A copy without its own text shows the original label, so it reads the same as the item
        // it copies.
        if (!item.contains("text")) {
            item["text"] = label;
        }
        item["label"] = copy;
        question.sources.push_back(std::move(item));
        question.mapping[copy] = target;
    }

    std::string_view bytes_;
    LineIndex lines_;
    TextBankRead out_;
    // Lasts across questions; set only by category entries.
    std::string category_;
    // The question being read and its text, for a report line about it.
    pugi::xml_node question_;
    // A view into readQuestion's local text, valid only during that call.
    std::string_view questionText_;
    std::vector<std::string> problems_;
    // Cleared by a drag-item picture problem. When cleared, the problem report carries no repaired
    // question.
    bool repairable_ = true;
    std::optional<std::string> mismatch_;
    // Refilled for each drag-and-drop question. It also receives the labels of copies made in
    // place.
    std::set<std::string> sourceLabels_;
};

} // namespace

TextBankRead readMoodleXml(std::string_view bytes) {
    return Reader(bytes).read();
}

} // namespace orvanta
