/*
 * Reads a Choice from JSON, each field under one of several accepted keys, and writes one by
 * walking the shared field list into a value sink.
 */
#include "app/model/choice.h"

#include "app/model/document_reader.h"
#include "app/model/document_fields.h"
#include "app/model/json_value_sink.h"

namespace orvanta {

// Copies once so the moving overload can take the texts out of its own value.
Choice Choice::fromJson(const Json& json) { return fromJson(Json(json)); }

Choice Choice::fromJson(Json&& json) {
    Choice c;
    c.label = detail::takeText(json, {"label"});
    c.text = detail::takeText(json, {"text"});
    c.imagePath = detail::takeText(json, {"image_path", "imagePath"});
    c.imageData = detail::takeText(json, {"image_data", "imageData", "image_base64", "imageBase64"});
    return c;
}

Json Choice::toJson() const {
    JsonValueSink sink;
    visitChoiceFields(*this, sink);
    return std::move(sink.object);
}

} // namespace orvanta
