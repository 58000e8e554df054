/*
 * Builds JSON text directly into a string the caller owns, in the two-space indented layout. Each
 * sink writes one object: it opens '{' on construction, writes ',' and a newline indented one
 * level deeper before every field after the first, and closes with close(). Nested objects and
 * list items use a new sink on the same string at a deeper depth, so everything lands in one
 * buffer. Fields appear in the order the methods are called. A region item carrying the
 * question-picture marker gets the real picture text written in its place.
 */
#pragma once

#include "app/model/exam_images.h"
#include "app/model/label_map.h"
#include "app/model/question.h"
#include "app/text/json.h"
#include "app/text/json_writer.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// Writes the fields of a document class straight into two-space JSON text, in
// the layout writeJson gives, without building a JSON value first: embedded
// pictures are by far the largest part of a file and are copied only once.
class JsonTextSink {
public:
    // depth is the nesting of this object: its fields are indented depth + 1 levels and its
    // closing brace depth levels. A sink at depth 0 with one number field "a" = 1 yields "{\n
    // \"a\": 1\n}".
    JsonTextSink(std::string& out, int depth) : out_(out), depth_(depth) { out_.push_back('{'); }

    // Closes the object; call once, after the last field.
    void close() {
        newline(depth_);
        out_.push_back('}');
    }

    void text(std::string_view key, std::string_view value) {
        writeKey(key);
        writeJsonString(out_, value);
    }
    void number(std::string_view key, std::int64_t value) {
        writeKey(key);
        // 24 bytes hold the longest int64, "-9223372036854775808", which is 20 characters.
        char buffer[24];
        out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
    }
    void boolean(std::string_view key, bool value) {
        writeKey(key);
        out_ += value ? "true" : "false";
    }
    void optionalNumber(std::string_view key, const std::optional<std::int64_t>& value) {
        if (value) {
            number(key, *value);
        } else {
            writeKey(key);
            out_ += "null";
        }
    }
    void picture(std::string_view key, const std::string& data, const std::string& path) {
        // When no embedded data is held, the picture is read from path. The temporary string lives
        // until the end of the full expression, so the view stays valid for the whole text() call.
        text(key,
             data.empty() ? std::string_view(imagePathToBase64(path)) : std::string_view(data));
    }
    void texts(std::string_view key, const std::vector<std::string>& values) {
        writeKey(key);
        list(values, [&](const std::string& v) { writeJsonString(out_, v); });
    }
    void items(std::string_view key, const std::vector<Json>& values,
               const std::string& questionPicture) {
        writeKey(key);
        list(values, [&](const Json& v) {
            // Elements are indented depth_ + 2, so writeJson gets that depth. A marker item is
            // copied with the question picture put back, and any other item is written as stored.
            writeJson(out_, isQuestionPictureItem(v) ? writtenRegionItem(v, questionPicture) : v,
                      JsonStyle::Indented2, depth_ + 2);
        });
    }
    void mapping(std::string_view key, const LabelMap& map) {
        writeKey(key);
        if (map.empty()) {
            out_ += "{}";
            return;
        }
        // Written as a nested object one level deeper, with the pairs in map order. The empty case
        // is handled above so that it prints as "{}".
        JsonTextSink inner(out_, depth_ + 1);
        for (const auto& [from, to] : map) {
            inner.text(from, to);
        }
        inner.close();
    }
    template <typename List, typename Visit>
    void objects(std::string_view key, const List& values, Visit visit) {
        writeKey(key);
        list(values, [&](const auto& item) {
            // List items sit at depth_ + 2, so each object sink starts at that depth.
            JsonTextSink inner(out_, depth_ + 2);
            visit(item, inner);
            inner.close();
        });
    }

private:
    static bool isQuestionPictureItem(const Json& item) {
        if (!item.is_object()) {
            return false;
        }
        const auto it = item.find("parent_image_data");
        return it != item.end() && isQuestionPictureMarker(*it);
    }
    void newline(int depth) {
        out_.push_back('\n');
        out_.append(static_cast<std::size_t>(depth) * 2, ' ');
    }
    void writeKey(std::string_view key) {
        if (!first_) {
            out_.push_back(',');
        }
        first_ = false;
        newline(depth_ + 1);
        writeJsonString(out_, key);
        out_ += ": ";
    }
    template <typename List, typename WriteItem>
    void list(const List& values, WriteItem writeItem) {
        // An empty list prints as "[]" on the key's line. Otherwise each element goes on its own
        // line at depth_ + 2, and the ']' returns to the key's indent, depth_ + 1.
        if (values.empty()) {
            out_ += "[]";
            return;
        }
        out_.push_back('[');
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) {
                out_.push_back(',');
            }
            newline(depth_ + 2);
            writeItem(values[i]);
        }
        newline(depth_ + 1);
        out_.push_back(']');
    }

    // A reference, so the string passed in must outlive the sink.
    std::string& out_;
    int depth_;
    // True until the first key is written, so no comma comes before that key.
    bool first_ = true;
};

} // namespace orvanta
