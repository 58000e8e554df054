#pragma once

#include "app/text/base64.h"

#include <QFuture>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace orvanta {

// What picking a picture found: the decoded picture, or why it cannot be used.
struct PictureCheck {
    QImage image;
    // Empty when the picture can be used; else "empty file", "not a picture", or
    // "too large: W x H, at most ..." with the limit in words.
    QString problem;
    // The picture's size as its header gives it; invalid when there is none.
    QSize size;
    // Only for a picture that is too large: scaledDownPicture can make one that fits.
    bool canScaleDown = false;
};

// The most pixels a picture may have. A decoder's own allocation limit can lower
// it for formats that take more than four bytes a pixel.
inline constexpr qint64 kPictureMaxPixels = 25'000'000;

// Reads the size from the header first and decodes only a picture within the
// limit, so a huge picture costs no memory. Meant for worker threads.
PictureCheck checkPicture(const Bytes& bytes);
// The same on a worker thread.
QFuture<PictureCheck> checkPictureAsync(Bytes bytes);

// A copy of a too large picture, scaled down to fit the limit: JPEG stays JPEG,
// anything else becomes PNG. Nothing when the bytes hold no picture or one too
// large even to decode once. Meant for worker threads.
std::optional<Bytes> scaledDownPicture(const Bytes& bytes);

} // namespace orvanta
