#pragma once

#include "engine/LogCategory.h"

namespace render {
// Drawing's lines: painters, fonts, canvases and pictures.
inline constexpr engine::LogCategory kRenderLog{"render"};
} // namespace render
