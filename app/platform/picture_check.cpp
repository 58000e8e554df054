#include "app/platform/picture_check.h"

#include "app/model/exam_images.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace orvanta {

namespace {

// The most memory one picture may take while it is decoded for scaling down.
constexpr qint64 kLargestDecodeBytes = qint64(1) << 30;
constexpr int kScaledJpegQuality = 90;

// A reader over the bytes where they are: the buffer only reads them.
class BytesReader {
public:
    explicit BytesReader(const Bytes& bytes)
        : data_(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                        static_cast<qsizetype>(bytes.size()))) {
        buffer_.setData(data_);
        buffer_.open(QIODevice::ReadOnly);
        reader_.setDevice(&buffer_);
        reader_.setAutoTransform(true);
    }
    QImageReader& operator*() { return reader_; }
    QImageReader* operator->() { return &reader_; }

private:
    QByteArray data_;
    QBuffer buffer_;
    QImageReader reader_;
};

int bitsPerPixel(QImage::Format format) {
    return format == QImage::Format_Invalid
               ? 32
               : static_cast<int>(QImage::toPixelFormat(format).bitsPerPixel());
}

// Our own limit, lowered where the decoder's allocation limit is lower: it counts
// every picture as at least four bytes a pixel.
qint64 pixelLimit(QImage::Format format) {
    qint64 limit = kPictureMaxPixels;
    if (const int megabytes = QImageReader::allocationLimit(); megabytes > 0) {
        const qint64 bits = std::max(bitsPerPixel(format), 32);
        limit = std::min(limit, (qint64(megabytes) << 20) * 8 / bits);
    }
    return limit;
}

qint64 pixelsOf(QSize size) {
    return qint64(size.width()) * size.height();
}

QString tooLargeText(QSize size, qint64 limit) {
    const qint64 megapixels = limit / 1'000'000;
    // A square of that many pixels, in whole hundreds, as an example.
    const auto side = static_cast<qint64>(std::sqrt(double(megapixels) * 1e6) / 100) * 100;
    return QStringLiteral("too large: %1 x %2, at most %3 megapixels (for example %4 x %4)")
        .arg(size.width())
        .arg(size.height())
        .arg(megapixels)
        .arg(side);
}

bool isJpeg(QImageReader& reader) {
    return reader.format() == "jpeg" && reader.supportsOption(QImageIOHandler::ScaledSize);
}

// JPEG decodes straight at a smaller size; any other picture is decoded whole first.
bool canScaleDown(QImageReader& reader, QSize size) {
    return isJpeg(reader) ||
           (reader.imageFormat() != QImage::Format_Invalid &&
            pixelsOf(size) * bitsPerPixel(reader.imageFormat()) / 8 <= kLargestDecodeBytes);
}

// The largest size of the same shape within `limit` pixels.
QSize fitted(QSize size, qint64 limit) {
    if (pixelsOf(size) <= limit) {
        return size;
    }
    const double factor = std::sqrt(double(limit) / double(pixelsOf(size)));
    QSize target(std::max(1, int(size.width() * factor)), std::max(1, int(size.height() * factor)));
    while (pixelsOf(target) > limit) {
        target = QSize(std::max(1, target.width() - 1), std::max(1, target.height() - 1));
    }
    return target;
}

} // namespace

PictureCheck checkPicture(const Bytes& bytes) {
    PictureCheck check;
    if (bytes.empty()) {
        check.problem = QStringLiteral("empty file");
        return check;
    }
    // Only what the exam can show counts, whatever else Qt could read.
    if (!looksLikePicture(bytes.data(), bytes.size())) {
        check.problem = QStringLiteral("not a picture");
        return check;
    }
    BytesReader reader(bytes);
    check.size = reader->size();
    if (!check.size.isEmpty()) {
        const qint64 limit = pixelLimit(reader->imageFormat());
        if (pixelsOf(check.size) > limit) {
            check.problem = tooLargeText(check.size, limit);
            check.canScaleDown = canScaleDown(*reader, check.size);
            return check;
        }
    }
    QImage image = reader->read();
    if (image.isNull()) {
        check.problem = QStringLiteral("not a picture");
        return check;
    }
    // A picture of its own, so nothing refers to `bytes` afterwards.
    image.detach();
    check.image = std::move(image);
    if (check.size.isEmpty()) {
        check.size = check.image.size();
    }
    return check;
}

QFuture<PictureCheck> checkPictureAsync(Bytes bytes) {
    return QtConcurrent::run([bytes = std::move(bytes)]() -> PictureCheck {
        try {
            return checkPicture(bytes);
        } catch (const std::exception&) {
            // Out of memory while decoding: no picture, like any other failure.
            PictureCheck check;
            check.problem = QStringLiteral("not a picture");
            return check;
        }
    });
}

std::optional<Bytes> scaledDownPicture(const Bytes& bytes) {
    if (bytes.empty() || !looksLikePicture(bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    BytesReader reader(bytes);
    const QSize size = reader->size();
    if (size.isEmpty() || !canScaleDown(*reader, size)) {
        return std::nullopt;
    }
    // The result is written with eight bits a channel and read back as four bytes a pixel.
    const qint64 limit = pixelLimit(QImage::Format_ARGB32);
    const bool jpeg = isJpeg(*reader);
    QImage image;
    if (jpeg) {
        reader->setScaledSize(fitted(size, limit));
        image = reader->read();
    } else {
        // The reader's allocation limit is one setting for the whole process, which
        // other threads decode under: it stays as it is. A reader that is handed a
        // picture of the right size and format decodes into it without asking the
        // limit, so this one read may be larger, bounded by kLargestDecodeBytes.
        image = QImage(size, reader->imageFormat());
        if (image.isNull() || !reader->read(&image)) {
            return std::nullopt;
        }
        image = image.scaled(fitted(image.size(), limit), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    }
    if (image.isNull()) {
        return std::nullopt;
    }
    image = image.convertToFormat(jpeg || !image.hasAlphaChannel() ? QImage::Format_RGB32
                                                                   : QImage::Format_ARGB32);
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, jpeg ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("png"));
    if (jpeg) {
        writer.setQuality(kScaledJpegQuality);
    }
    if (!writer.write(image)) {
        return std::nullopt;
    }
    return Bytes(written.begin(), written.end());
}

} // namespace orvanta
