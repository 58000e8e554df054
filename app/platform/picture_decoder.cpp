#include "app/platform/picture_decoder.h"

#include "app/platform/when_ready.h"
#include "app/text/base64.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <utility>

namespace orvanta {

QImage decodePicture(const Bytes& bytes) {
    if (bytes.empty()) {
        return {};
    }
    // The bytes stay where they are: the buffer only reads them.
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return {};
    }
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    // A picture drawn from a detached copy, so nothing refers to `bytes` afterwards.
    image.detach();
    return image;
}

QFuture<QImage> decodePictureAsync(Bytes bytes) {
    return QtConcurrent::run([bytes = std::move(bytes)] { return decodePicture(bytes); });
}

QFuture<QImage> decodeUiImageFromBase64(std::string text) {
    return QtConcurrent::run([text = std::move(text)]() -> QImage {
        try {
            const std::optional<Bytes> bytes = imageBytesFromBase64(text);
            return bytes ? decodePicture(*bytes) : QImage();
        } catch (const std::exception&) {
            // Out of memory on a huge text: no picture, like any other failure.
            return QImage();
        }
    });
}

void whenDecoded(const QFuture<QImage>& future, QObject* context,
                 std::function<void(const QImage&)> done) {
    whenReady(future, context, std::move(done));
}

} // namespace orvanta
