#include "app/exam/question_pictures.h"

#include "app/model/question_picture.h"
#include "app/platform/picture_decoder.h"
#include "app/platform/when_ready.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace orvanta {

namespace {

QImage decoded(const std::optional<Bytes>& bytes) {
    return bytes ? decodePicture(*bytes) : QImage();
}

} // namespace

QuestionPictures QuestionPictures::decode(const Question& question) {
    QuestionPictures pictures;
    try {
        pictures.answer = decoded(pictureBytes(question.answerImageData, question.answerImagePath));
        // A drag-and-drop question's canvas decodes its own picture, and it has no choices.
        if (question.qtype != QuestionType::DragDrop) {
            pictures.question = decoded(questionPictureBytes(question));
            pictures.choices.reserve(question.choices.size());
            for (const Choice& choice : question.choices) {
                pictures.choices.push_back(
                    decoded(pictureBytes(choice.imageData, choice.imagePath)));
            }
        }
    } catch (const std::exception&) {
        // Out of memory on a huge picture: what was decoded stays, the rest is missing.
    }
    pictures.choices.resize(question.choices.size());
    return pictures;
}

QuestionPictureCache::QuestionPictureCache(std::size_t kept, QObject* parent)
    : QObject(parent), kept_(std::max<std::size_t>(kept, 1)) {}

const QuestionPictures* QuestionPictureCache::find(std::size_t index) const {
    const auto found = entries_.find(index);
    return found == entries_.end() ? nullptr : found->second.pictures.get();
}

void QuestionPictureCache::request(std::size_t index, const Question& question, QObject* context,
                                   std::function<void(const QuestionPictures&)> ready) {
    Entry& entry = entries_[index];
    entry.lastUse = ++uses_;
    if (entry.pictures) {
        if (ready) {
            ready(*entry.pictures);
        }
        evict();
        return;
    }
    if (!entry.pending.isValid()) {
        // The worker gets its own copy: the exam may change once the page is gone.
        entry.pending =
            QtConcurrent::run([question] { return QuestionPictures::decode(question); });
    }
    // The cache takes the pictures whoever asked; `ready` runs only while the
    // one who asked is still there.
    QPointer<QObject> guard = context;
    const bool hasContext = context != nullptr;
    whenReady(entry.pending, this,
              [this, index, guard, hasContext, ready = std::move(ready)](QuestionPictures decoded) {
                  const auto found = entries_.find(index);
                  if (found == entries_.end()) {
                      return;
                  }
                  if (!found->second.pictures) {
                      found->second.pictures =
                          std::make_shared<const QuestionPictures>(std::move(decoded));
                      found->second.pending = {};
                  }
                  if (ready && (!hasContext || !guard.isNull())) {
                      ready(*found->second.pictures);
                  }
              });
    evict();
}

void QuestionPictureCache::evict() {
    while (entries_.size() > kept_) {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) {
                oldest = it;
            }
        }
        entries_.erase(oldest);
    }
}

void QuestionPictureCache::clear() {
    entries_.clear();
}

} // namespace orvanta
