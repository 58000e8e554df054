#include "app/model/choice.h"

#include "app/model/document_reader.h"
#include "app/model/exam_images.h"

namespace orvanta {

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
    Json j = Json::object();
    j["label"] = label;
    j["text"] = text;
    j["image_path"] = imagePath;
    j["image_data"] = imageData.empty() ? imagePathToBase64(imagePath) : imageData;
    return j;
}

} // namespace orvanta
