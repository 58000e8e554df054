#pragma once

#include "app/model/question.h"

#include <QFuture>
#include <QImage>
#include <QObject>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace orvanta {

// The decoded pictures of one choice question. A picture that is missing or
// cannot be decoded is a null image.
// Each is looked up as app/model/question_picture.h says: the embedded data first,
// then the picture file.
struct QuestionPictures {
    QImage question;
    QImage answer;
    std::vector<QImage> choices; // one per choice

    // Decodes them all (a drag-and-drop question's own picture is its canvas's job);
    // meant for a worker thread.
    static QuestionPictures decode(const Question& question);
};

// Decodes the pictures of an attempt's questions on a worker thread, each once,
// and keeps those of the last few questions asked for, so that going back and
// forth does not decode them again.
class QuestionPictureCache final : public QObject {
    Q_OBJECT

public:
    explicit QuestionPictureCache(std::size_t kept = 4, QObject* parent = nullptr);

    // The pictures of question `index` when they are decoded already, else nullptr.
    const QuestionPictures* find(std::size_t index) const;
    // Starts decoding question `index` unless it is decoded or on its way, and
    // runs `ready` (on this object's thread) once it is; `context` going away
    // first drops the call.
    void request(std::size_t index, const Question& question, QObject* context = nullptr,
                 std::function<void(const QuestionPictures&)> ready = {});
    void clear();

private:
    struct Entry {
        std::shared_ptr<const QuestionPictures> pictures;
        QFuture<QuestionPictures> pending;
        std::uint64_t lastUse = 0;
    };
    void evict();

    std::size_t kept_;
    std::uint64_t uses_ = 0;
    std::map<std::size_t, Entry> entries_;
};

} // namespace orvanta
