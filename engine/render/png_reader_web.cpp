// PNGs in a web page: the page's build has no libdeflate, so every picture
// is read by SDL_image.
#include "engine/render/png_reader.h"

namespace engine::png {

Read read(std::span<const uint8_t>) { return {}; }

}  // namespace engine::png
