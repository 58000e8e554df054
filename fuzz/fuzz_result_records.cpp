// The stored results list, as ResultStore reads it from the preferences, and the
// detail lines of every record (and of the input itself, taken as a details text).
// Checked: a list of objects saves and reads back the same records, saving them
// again writes the same text, and any other text is kept aside, never lost; the
// detail lines are never blank nor hold a line feed, read back the same when
// joined again, give one card each, and an entry made of a line's values writes
// one line that reads back to the same entry.

#include "app/model/detail_entry.h"
#include "app/model/result_record.h"
#include "app/model/result_store.h"
#include "app/results/result_detail_card.h"
#include "app/text/json_reader.h"
#include "app/text/json_value.h"
#include "app/text/text_util.h"
#include "tests/support/in_memory_preferences_store.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace orvanta;

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

bool isListOfObjects(const std::string& text) {
    try {
        const Json parsed = parseJson(text);
        return parsed.is_array() && std::all_of(parsed.begin(), parsed.end(),
                                                [](const Json& item) { return item.is_object(); });
    } catch (const JsonParseError&) {
        return false;
    }
}

std::vector<std::string> textsOf(const Json& object, const char* key) {
    std::vector<std::string> texts;
    const auto it = object.find(key);
    if (it != object.end() && it->is_array()) {
        for (const Json& item : *it) {
            texts.push_back(json::textOf(&item));
        }
    }
    return texts;
}

LabelMap mapOf(const Json& object, const char* key) {
    LabelMap map;
    const auto it = object.find(key);
    if (it != object.end() && it->is_object()) {
        for (const auto& [source, target] : it->items()) {
            map[source] = json::textOf(&target);
        }
    }
    return map;
}

// An entry holding what a detail line holds, as the attempt would have made it.
DetailEntry entryOf(const Json& object) {
    DetailEntry e;
    const std::int64_t number = json::wholeNumberFrom(object, {"number"}, 0);
    e.number = static_cast<int>(std::clamp<std::int64_t>(number, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    e.type = json::textOf(object, {"type"});
    e.correct = json::textOf(object, {"status"}) == "correct";
    e.question = json::textOf(object, {"question"});
    e.selected = textsOf(object, "selected");
    e.correctLabels = textsOf(object, "correct");
    const auto choices = object.find("choices");
    if (choices != object.end() && choices->is_array()) {
        for (const Json& choice : *choices) {
            if (choice.is_object()) {
                e.choices.push_back(
                    {json::textOf(choice, {"label"}), json::textOf(choice, {"text"})});
            }
        }
    }
    e.selectedMap = mapOf(object, "selectedMap");
    e.correctMap = mapOf(object, "correctMap");
    e.explanation = json::textOf(object, {"explanation"});
    return e;
}

void checkDetails(std::string_view details) {
    const std::vector<DetailLine> lines = readDetailLines(details);
    std::vector<std::string> texts;
    for (const DetailLine& line : lines) {
        require(line.text.find('\n') == std::string::npos);
        require(!text::trimView(line.text).empty());
        if (line.object) {
            require(line.object->is_object());
            require(*line.object == parseJson(line.text));
        }
        texts.push_back(line.text);
    }

    const std::vector<DetailLine> again = readDetailLines(joinDetailLines(texts));
    require(again.size() == lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        require(again[i].text == lines[i].text);
        require(again[i].object == lines[i].object);
    }

    const std::vector<ResultDetailCard> cards = resultDetailCards(details);
    require(cards.size() == lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        require(cards[i].plain == !lines[i].object.has_value());
    }

    for (const DetailLine& line : lines) {
        if (!line.object) {
            continue;
        }
        const std::string written = entryOf(*line.object).toLine();
        const std::vector<DetailLine> back = readDetailLines(written);
        require(back.size() == 1);
        require(back[0].object.has_value());
        require(back[0].text == written);
        require(entryOf(*back[0].object).toLine() == written);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The preferences hand out valid UTF-8 only (the file is read lossily).
    const std::string text =
        text::decodeUtf8Lossy(std::string_view(reinterpret_cast<const char*>(data), size));

    InMemoryPreferencesStore prefs;
    prefs.setString(ResultStore::kKey, text);
    ResultStore store(prefs);
    const std::vector<ResultRecord> records = store.load();
    const bool readable = isListOfObjects(text);
    require(readable ? records.size() == parseJson(text).size() : records.empty());
    // Loading alone writes nothing.
    require(prefs.getString(ResultStore::kKey) == text && prefs.values().size() == 1);

    require(store.save(records));
    const auto aside = prefs.getString(std::string(ResultStore::kKey) + ".unreadable-1");
    require(readable ? !aside.has_value() : aside == text);
    require(prefs.values().size() == (readable ? 1u : 2u));

    const std::string saved = prefs.getString(ResultStore::kKey).value();
    ResultStore later(prefs);
    require(later.load() == records);
    require(later.save(records));
    require(prefs.getString(ResultStore::kKey) == saved);
    require(prefs.values().size() == (readable ? 1u : 2u));

    for (const ResultRecord& r : records) {
        checkDetails(r.details);
    }
    checkDetails(text);
    return 0;
}
