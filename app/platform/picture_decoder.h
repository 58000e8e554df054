#pragma once

#include "app/text/base64.h"

#include <QFuture>
#include <QImage>
#include <QObject>

#include <functional>
#include <string>

namespace orvanta {

// Picture bytes made into an image: a null image when they are empty or no format
// Qt reads can decode them. Meant for worker threads.
QImage decodePicture(const Bytes& bytes);

// The same on a worker thread.
QFuture<QImage> decodePictureAsync(Bytes bytes);

// Base64 text, cleaned of a "data:image...," prefix and white space, decoded into a
// picture on a worker thread; a null image when the text is empty, is no Base64 or
// holds no picture.
QFuture<QImage> decodeUiImageFromBase64(std::string text);

// Runs `done` on `context`'s thread when `future` has its picture. Nothing runs when
// `context` is gone by then: a picture that arrives after its screen is dropped.
void whenDecoded(const QFuture<QImage>& future, QObject* context,
                 std::function<void(const QImage&)> done);

} // namespace orvanta
