/*
 * Checks the picture decoder. `decodePicture` turns bytes into a QImage, and
 * `decodeUiImageFromBase64` does the same for base64 text on a worker. Both give a null image for
 * anything that is not a whole picture. `whenDecoded` delivers a finished future's image on the
 * thread of a context object, and delivers nothing once that object is destroyed.
 */
#include "app/platform/picture_decoder.h"
#include "tests/support/test_pictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orvanta {
namespace {

using test_support::pngBytes;

TEST(PictureDecoder, DecodesPicturesAndGivesANullImageForAnythingElse) {
    const Bytes png = pngBytes({37, 11});
    const std::string base64 = base64Encode(png.data(), png.size());
    EXPECT_EQ(decodePicture(png).size(), QSize(37, 11));
    EXPECT_TRUE(decodePicture({}).isNull());
    EXPECT_TRUE(decodePicture(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}).isNull());
    // A cut-off picture is no picture either.
    EXPECT_TRUE(decodePicture(Bytes(png.begin(), png.begin() + 20)).isNull());

    struct Case {
        std::string text;
        bool picture;
    };
    // Breaks the base64 with a newline and spaces mid-text, which must still decode.
    const std::string broken = base64.substr(0, 20) + "\n  " + base64.substr(20);
    // The data-URL prefix is matched regardless of letter case. Without its comma it is not
    // stripped, and the text does not decode.
    for (const Case& c :
         {Case{base64, true}, Case{"DATA:IMAGE/PNG;BASE64," + base64, true}, Case{broken, true},
          Case{"", false}, Case{"   ", false}, Case{"data:image/png;base64" + base64, false},
          Case{"bm90IGEgcGljdHVyZQ==", false}, Case{"%%%", false}}) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const QImage image = decodeUiImageFromBase64(c.text).result();
        EXPECT_EQ(!image.isNull(), c.picture);
        if (c.picture) {
            EXPECT_EQ(image.size(), QSize(37, 11));
        }
    }
}

TEST(PictureDecoder, APictureArrivesOnTheContextThreadAndIsDroppedWhenItIsGone) {
    const Bytes png = pngBytes({5, 6});
    auto context = std::make_unique<QObject>();
    QSize arrived;
    whenDecoded(decodePictureAsync(png), context.get(), [&](const QImage& image) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        arrived = image.size();
    });
    // qWaitFor runs the event loop so that the queued delivery to the main thread can happen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived.isValid(); }));
    EXPECT_EQ(arrived, QSize(5, 6));

    bool called = false;
    QFuture<QImage> late = decodePictureAsync(pngBytes({900, 900}));
    // The context is destroyed before the decode finishes, so its callback must not run even
    // though the future completes.
    whenDecoded(late, context.get(), [&](const QImage&) { called = true; });
    context.reset();
    late.waitForFinished();
    // Runs the event loop briefly so that any delivery already queued would arrive before `called`
    // is checked.
    QTest::qWait(20);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace orvanta
