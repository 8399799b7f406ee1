/*
 * Loads a picture through Qt, converts it to straight RGBA and copies it row by row into a packed
 * buffer; a failed load returns before the caller's record is touched.
 */
#include "platform/PictureDecode.h"

#include <QImage>
#include <QString>

#include <cstring>

namespace platform {

bool decodePicture(const std::string& path, DecodedPicture& out) {
    QImage image(QString::fromStdString(path));
    if (image.isNull()) return false;
    image = image.convertToFormat(QImage::Format_RGBA8888);
    out.width = image.width();
    out.height = image.height();
    const size_t row = static_cast<size_t>(out.width) * 4;
    out.pixels.resize(row * out.height);
    for (int y = 0; y < out.height; ++y) memcpy(&out.pixels[y * row], image.constScanLine(y), row);
    return true;
}

}  // namespace platform
