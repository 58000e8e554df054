/*
 * Makes PNG test pictures with Qt: an RGB32 image of the given size, filled with one colour, is
 * encoded as PNG into an in-memory buffer, and pngBase64 turns those same bytes into Base64 text.
 */
#pragma once

#include "app/text/base64.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <string>
#include <string_view>

namespace orvanta::test_support {

// A plain PNG picture of the given size, as its bytes.
inline Bytes pngBytes(QSize size, QColor colour = Qt::darkCyan) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

inline std::string pngBase64(QSize size, QColor colour = Qt::darkCyan) {
    const Bytes bytes = pngBytes(size, colour);
    return base64Encode(bytes.data(), bytes.size());
}

} // namespace orvanta::test_support
