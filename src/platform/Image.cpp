/*
 * Decodes encoded pictures with Qt into packed, top-first pixel records, scales such records with
 * its own averaging loop, and draws or measures text. A decode goes through a QImage and then one
 * of two row copiers or a grey-with-alpha loop, depending on the format Qt produced. Text drawing
 * and measuring both work at 72 dots per inch, so their results agree, and both first check for a
 * running QGuiApplication. No state is kept between calls.
 */
#include "platform/Image.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Copies a QImage of a byte-per-sample format into the plain record, rows top first.
void copyRows(const QImage& image, int samples, Image& out) {
    out.width = image.width();
    out.height = image.height();
    out.bitsPerPixel = samples * 8;
    out.bytesPerRow = out.width * samples;
    out.pixels.resize(static_cast<size_t>(out.bytesPerRow) * out.height);
    // QImage pads each scan line to a multiple of four bytes, while the record's rows are packed.
    // A 5-pixel RGB row takes 16 bytes in the source and 15 here, so a single copy of the whole
    // block would shear the picture.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * out.bytesPerRow,
                    image.constScanLine(y), out.bytesPerRow);
}

// A decoded 32-bit picture (0xAARRGGBB words) straight into the record's byte layout, row
// by row, so that no second full-size picture is made on the way.
void unpackWords(const QImage& image, bool alpha, Image& out) {
    const int samples = alpha ? 4 : 3;
    out.width = image.width();
    out.height = image.height();
    out.bitsPerPixel = samples * 8;
    out.bytesPerRow = out.width * samples;
    out.pixels.resize(static_cast<size_t>(out.bytesPerRow) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        uint8_t* dst = out.pixels.data() + static_cast<size_t>(y) * out.bytesPerRow;
        for (int x = 0; x < out.width; ++x, dst += samples) {
            const uint32_t p = src[x];
            // Shifting the word's value rather than reading its bytes gives the same order on any
            // machine: 0x80FF4010 becomes FF 40 10, with 80 as the alpha.
            dst[0] = static_cast<uint8_t>(p >> 16);
            dst[1] = static_cast<uint8_t>(p >> 8);
            dst[2] = static_cast<uint8_t>(p);
            if (alpha) dst[3] = static_cast<uint8_t>(p >> 24);
        }
    }
}

bool isGreyFormat(const QImage& image) {
    switch (image.format()) {
        case QImage::Format_Grayscale8:
        case QImage::Format_Grayscale16:
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
            return true;
        // Indexed pixels are palette positions, so the palette decides. A 32-bit picture whose
        // pixels merely happen to be grey falls to the default and counts as colour.
        case QImage::Format_Indexed8:
            return image.allGray();
        default:
            return false;
    }
}

}  // namespace

bool decodeImage(const uint8_t* bytes, size_t length, Image& out, bool keepGrey) {
    // Cleared first, so a failed decode leaves an empty record and not the previous picture.
    out = Image();
    // The loader is given the length as an int, so a longer input is refused here before the cast
    // could cut it.
    if (!bytes || length == 0 || length > static_cast<size_t>(INT32_MAX)) return false;
    QImage image;
    if (!image.loadFromData(bytes, static_cast<int>(length)) || image.isNull()) return false;
    // Read before any conversion; it selects the sample count below and is what the record reports
    // as hasAlpha.
    const bool alpha = image.hasAlphaChannel();
    if (keepGrey && isGreyFormat(image)) {
        if (alpha) {
            // Grey with alpha: two samples per pixel.
            const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
            out.width = rgba.width();
            out.height = rgba.height();
            out.bitsPerPixel = 16;
            out.bytesPerRow = out.width * 2;
            out.pixels.resize(static_cast<size_t>(out.bytesPerRow) * out.height);
            for (int y = 0; y < out.height; ++y) {
                const uint8_t* src = rgba.constScanLine(y);
                uint8_t* dst = out.pixels.data() + static_cast<size_t>(y) * out.bytesPerRow;
                // Red, green and blue are equal in a grey pixel, so red alone is kept: 90 90 90 40
                // becomes 90 40.
                for (int x = 0; x < out.width; ++x)
                    dst[2 * x] = src[4 * x], dst[2 * x + 1] = src[4 * x + 3];
            }
        } else {
            copyRows(image.convertToFormat(QImage::Format_Grayscale8), 1, out);
        }
        out.hasAlpha = alpha;
        return true;
    }
    // Premultiplied formats must not take this shortcut: the record holds straight alpha, and the
    // conversion below divides the colours back.
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        // What the decoders give for 8-bit colour pictures.
        unpackWords(image, alpha, out);
    } else if (alpha) {
        copyRows(image.convertToFormat(QImage::Format_RGBA8888), 4, out);
    } else {
        copyRows(image.convertToFormat(QImage::Format_RGB888), 3, out);
    }
    out.hasAlpha = alpha;
    return true;
}

bool scaleImage(Image& image, int width, int height) {
    if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0) return false;
    // A picture already at the requested size is left untouched, whatever its layout.
    if (image.width == width && image.height == height) return true;
    const int samples = image.bitsPerPixel / 8;
    if (samples != 3 && samples != 4) return false;
    // Area averaging, one output row at a time (a row of sums is all the extra memory), on
    // this thread (a library scaler would start a pool of threads for one picture). Alpha is
    // averaged premultiplied, so clear pixels lend no colour.
    const size_t inW = static_cast<size_t>(image.width);
    // Source pixels per output pixel along each axis; below 1 when enlarging.
    const double sx = static_cast<double>(image.width) / width;
    const double sy = static_cast<double>(image.height) / height;
    Image out;
    out.width = width;
    out.height = height;
    out.bitsPerPixel = image.bitsPerPixel;
    out.bytesPerRow = width * samples;
    out.hasAlpha = image.hasAlpha;
    out.pixels.resize(static_cast<size_t>(out.bytesPerRow) * height);
    // Four running sums per source column: three colours weighted by alpha, then the alpha itself.
    // They are cleared for each output row.
    std::vector<float> rows(inW * 4);
    const auto toByte = [](double v) {
        return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    for (int oy = 0; oy < height; ++oy) {
        std::fill(rows.begin(), rows.end(), 0.0f);
        // The band of source rows under this output row. Scaling 5 rows to 2 gives sy = 2.5: the
        // first band takes rows 0 and 1 whole and half of row 2, the second the other half of row
        // 2 and rows 3 and 4.
        const double top = oy * sy, bottom = top + sy;
        // The test against the height also guards the last band, whose bottom may be rounded to
        // just past the picture's end.
        for (int y = static_cast<int>(top); y < image.height && y < bottom; ++y) {
            const float weight =
                static_cast<float>(std::min<double>(bottom, y + 1) - std::max<double>(top, y));
            const uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * image.bytesPerRow;
            for (size_t x = 0; x < inW; ++x) {
                // RGB pixels count as opaque, so the same division by summed alpha works for both
                // layouts.
                const float a = samples == 4 ? row[x * 4 + 3] : 255.0f;
                for (int c = 0; c < 3; ++c) rows[x * 4 + c] += weight * row[x * samples + c] * a;
                rows[x * 4 + 3] += weight * a;
            }
        }
        uint8_t* dst = out.pixels.data() + static_cast<size_t>(oy) * out.bytesPerRow;
        for (int ox = 0; ox < width; ++ox) {
            // The same overlap weighting across the columns, now over the sums and not the source
            // pixels.
            const double left = ox * sx, right = left + sx;
            double sum[4] = {0, 0, 0, 0};
            for (int x = static_cast<int>(left); x < image.width && x < right; ++x) {
                const double weight = std::min<double>(right, x + 1) - std::max<double>(left, x);
                for (int c = 0; c < 4; ++c) sum[c] += weight * rows[x * 4 + c];
            }
            // sum[3] is the covered area times the mean alpha: colours divide by it.
            for (int c = 0; c < 3; ++c)
                dst[ox * samples + c] = toByte(sum[3] > 0 ? sum[c] / sum[3] : 0);
            // Dividing by the full area gives the mean alpha. An opaque red pixel and a clear one
            // merged into one (sx = 2, sy = 1) give a red of 65025 / 255 = 255 and an alpha of 255
            // / 2, rounded to 128.
            if (samples == 4) dst[ox * 4 + 3] = toByte(sum[3] / (sx * sy));
        }
    }
    // Replaced only at the end, because every output row still reads the source pixels.
    image = std::move(out);
    return true;
}

bool mainScreenSize(float& width, float& height) {
    width = height = 0;
    // The cast yields null both without an application and with a console-only one, so the screen
    // is asked for only when a GUI application exists.
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    if (!screen) return false;
    const QRect frame = screen->geometry();
    width = static_cast<float>(frame.width());
    height = static_cast<float>(frame.height());
    return true;
}

bool drawText(uint8_t* rgba, int width, int height, int bytesPerRow, const char* text,
              const std::string& fontName, float size, const uint8_t colour[4], bool wrap) {
    // Rows may be longer than the picture needs but not shorter, or drawing would run from one row
    // into the next.
    if (!rgba || width <= 0 || height <= 0 || bytesPerRow < width * 4) return false;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    if (!text || !*text || !(size > 0)) return true;  // nothing to draw
    // Drawn in place: the QImage only borrows the caller's buffer.
    QImage target(rgba, width, height, bytesPerRow, QImage::Format_RGBA8888_Premultiplied);
    // 72 dots per inch, so a point is a pixel.
    target.setDotsPerMeterX(2835);
    // 72 dots per inch / 0.0254 metres per inch = 2834.6, rounded to 2835.
    target.setDotsPerMeterY(2835);
    QFont font(QString::fromStdString(fontName));
    font.setPointSizeF(size);
    QPainter painter(&target);
    if (!painter.isActive()) return false;
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(QColor(colour[0], colour[1], colour[2], colour[3]));
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
    painter.drawText(QRect(0, 0, width, height), flags, QString::fromUtf8(text));
    // Ended explicitly so that the caller learns whether painting finished properly.
    return painter.end();
}

float fontAscent(const std::string& fontName, float size) {
    // Font metrics need a GUI application; without one the ascent is estimated, 16 for size 20.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || !(size > 0))
        return size * 0.8f;
    // Measured on a picture at 72 dots per inch, as drawText draws.
    QImage device(1, 1, QImage::Format_RGBA8888_Premultiplied);
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    QFont font(QString::fromStdString(fontName));
    font.setPointSizeF(size);
    return static_cast<float>(QFontMetricsF(font, &device).ascent());
}

}  // namespace platform
