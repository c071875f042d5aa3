// Temporary: pictures without drawing, until the graphics library is built on main.
#include "framework/graphics/Graphics.h"

namespace fw {
Graphics::Graphics(std::weak_ptr<Picture> target) : mTarget(std::move(target)) {}
}  // namespace fw
