/*
 * Checks the picture check, which decodes common picture kinds and otherwise returns a reason in
 * `problem`. A picture over the pixel limit is refused with its size in the message and
 * `canScaleDown` set. `scaledDownPicture` then produces a copy within the limit that passes the
 * check again. `checkPictureAsync` runs the same check on a worker and returns a future.
 */
#include "app/platform/picture_check.h"
#include "tests/support/picture_bytes.h"
#include "tests/support/test_pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <string>

namespace orvanta {
namespace {

// Builds a gray picture of the given size and format, encodes it in the named format through an
// in-memory buffer, and returns the encoded bytes.
Bytes encoded(QSize size, QImage::Format format, const char* kind) {
    QImage image(size, format);
    image.fill(Qt::gray);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, kind);
    return Bytes(data.begin(), data.end());
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

TEST(PictureCheck, UsablePicturesDecodeAndOthersSayWhy) {
    struct Case {
        const char* what;
        Bytes bytes;
        QString problem;
        QSize size;
    };
    // 5000 x 5000 is 25,000,000 pixels, exactly the limit, and is accepted. The PPM case decodes
    // in Qt but is still refused.
    const Case cases[] = {
        {"nothing", {}, "empty file", QSize()},
        {"text", bytesOf("just some words"), "not a picture", QSize()},
        {"a PNG signature and no more", bytesOf(test_support::kPng), "not a picture", QSize()},
        // Qt reads this format, but the exam shows only the common picture kinds.
        {"a picture the exam cannot show", encoded(QSize(4, 4), QImage::Format_RGB32, "PPM"),
         "not a picture", QSize()},
        {"a PNG", test_support::pngBytes(QSize(30, 20)), "", QSize(30, 20)},
        {"a JPEG", encoded(QSize(16, 48), QImage::Format_RGB32, "JPEG"), "", QSize(16, 48)},
        {"a PNG right at the limit", encoded(QSize(5000, 5000), QImage::Format_Mono, "PNG"), "",
         QSize(5000, 5000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureCheck check = checkPicture(c.bytes);
        EXPECT_EQ(check.problem, c.problem);
        // None of these can be scaled down: each is either usable or not a picture at all.
        EXPECT_FALSE(check.canScaleDown);
        // The image is null exactly when a problem is given, so every usable picture comes back
        // already decoded.
        EXPECT_EQ(check.image.isNull(), !c.problem.isEmpty());
        if (c.problem.isEmpty()) {
            EXPECT_EQ(check.image.size(), c.size);
            EXPECT_EQ(check.size, c.size);
        }
    }
}

// Too large pictures are refused from their header alone, and scaled down they fit.
TEST(PictureCheck, TooLargePicturesAreRefusedAndScaleDownToFit) {
    struct Case {
        const char* what;
        Bytes bytes;
        QString problem;
        const char* signature; // of the scaled-down copy
    };
    const Case cases[] = {
        // Beyond the decoder's allocation limit as well as ours.
        {"a 10000 x 10000 PNG", encoded(QSize(10000, 10000), QImage::Format_Grayscale8, "PNG"),
         "too large: 10000 x 10000, at most 25 megapixels (for example 5000 x 5000)", "\x89PNG"},
        {"a 6000 x 5000 JPEG", encoded(QSize(6000, 5000), QImage::Format_Grayscale8, "JPEG"),
         "too large: 6000 x 5000, at most 25 megapixels (for example 5000 x 5000)", "\xFF\xD8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PictureCheck check = checkPicture(c.bytes);
        EXPECT_EQ(check.problem, c.problem);
        EXPECT_TRUE(check.canScaleDown);
        // A refused picture is never decoded, which matches refusing it from the header alone.
        EXPECT_TRUE(check.image.isNull());

        const std::optional<Bytes> scaled = scaledDownPicture(c.bytes);
        ASSERT_TRUE(scaled);
        // Only the first two bytes of the copy are compared with the case's signature, so each
        // case fixes which format the copy comes out in.
        EXPECT_EQ(std::string(scaled->begin(), scaled->begin() + 2), std::string(c.signature, 2));
        const PictureCheck again = checkPicture(*scaled);
        EXPECT_EQ(again.problem, "");
        ASSERT_FALSE(again.image.isNull());
        // The copy must fit the limit but lose no more than 1% of it, keeping the shape. A 6000 x
        // 5000 source, for instance, could come back as 5477 x 4564: 24,997,028 pixels at a ratio
        // of 1.20004 against 1.2.
        EXPECT_LE(qint64(again.size.width()) * again.size.height(), kPictureMaxPixels);
        // The shape stays, within a pixel.
        EXPECT_NEAR(double(again.size.width()) / again.size.height(),
                    double(check.size.width()) / check.size.height(), 0.001);
        EXPECT_GE(qint64(again.size.width()) * again.size.height(), kPictureMaxPixels * 99 / 100);
    }

    // An empty input or text gives no copy at all.
    EXPECT_FALSE(scaledDownPicture({}));
    EXPECT_FALSE(scaledDownPicture(bytesOf("just some words")));
}

TEST(PictureCheck, RunsOnAWorker) {
    // result() blocks until the worker finishes, so the test needs no event loop.
    PictureCheck check = checkPictureAsync(test_support::pngBytes(QSize(7, 3))).result();
    EXPECT_EQ(check.problem, "");
    EXPECT_EQ(check.image.size(), QSize(7, 3));
    check = checkPictureAsync({}).result();
    EXPECT_EQ(check.problem, "empty file");
}

} // namespace
} // namespace orvanta
