#pragma once

#include "framework/base/Color.h"
#include "framework/graphics/Picture.h"

#include <QColor>
#include <QImage>

namespace fw {

// A 0x00RRGGBB colour as Qt takes it.
inline QColor ToQColor(Color c) { return QColor(Red(c), Green(c), Blue(c)); }

// The picture's pixels seen as an opaque Qt image, without a copy: valid while the picture lives
// and keeps its size.
QImage PictureView(const Picture& picture);

// A copy of the picture as an ARGB image whose alpha comes from the mask (black opaque, white
// transparent, a grey in proportion); fully opaque without a mask. Mask pixels outside the
// picture's size are ignored, and picture pixels beyond a smaller mask stay opaque.
QImage PictureImage(const Picture& picture, const Picture* mask);
QImage PictureImage(const Ref<Picture>& picture);  // with the picture's own mask, if any

}  // namespace fw
