/*
 * Converts framework pictures into Qt images. One form is a view onto the picture's own pixel
 * buffer; the other is a separate ARGB copy whose alpha is taken from a mask picture.
 */
#include "PictureImage.h"

namespace fw {

QImage PictureView(const Picture& picture) {
    // Pixels are 0x00RRGGBB words: the layout of QImage::Format_RGB32, whose top byte Qt ignores.
    return QImage(reinterpret_cast<const uchar*>(picture.Pixels()), picture.Width(), picture.Height(),
                  static_cast<qsizetype>(picture.Width()) * 4, QImage::Format_RGB32);
}

QImage PictureImage(const Picture& picture, const Picture* mask) {
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
    for (std::int32_t y = 0; y < picture.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            int alpha = 255;
            if (mask != nullptr && mask->Contains(x, y)) {
                const Color m = mask->Pixel(x, y);
                // Alpha is 255 minus the mask pixel's mean channel: mid grey (128,128,128) gives
                // 127, and white gives 0.
                alpha = 255 - (Red(m) + Green(m) + Blue(m)) / 3;
            }
            const Color c = picture.Pixel(x, y);
            line[x] = qRgba(Red(c), Green(c), Blue(c), alpha);
        }
    }
    return image;
}

QImage PictureImage(const Ref<Picture>& picture) {
    // A null picture gives a null QImage.
    if (!picture) return QImage();
    const Ref<Picture> mask = picture->Mask(false);
    return PictureImage(*picture, mask.RawPointer());
}

}  // namespace fw
