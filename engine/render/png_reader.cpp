#include "engine/render/png_reader.h"

#include <libdeflate.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine::png {

namespace {

uint32_t bigEndian(const uint8_t* b) {
  return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | uint32_t{b[3]};
}

// One row's filter undone: `raw` the filtered bytes, `up` the row above
// already undone (null for the first), `out` this row undone, which may start
// before `raw` in the same buffer (each byte is read before its place is
// written). Each filter has
// its own loop, the first pixel (which has nothing to its left) apart, so that
// the loops carry no tests but the filter's own.
#if defined(__SSE2__)
// The Paeth filter for RGBA rows a pixel at a time, its four channels side by
// side in 16-bit lanes (the filter's sums need nine bits), each pixel chosen
// from its left, upper and upper-left neighbours without a branch.
void paeth4(const uint8_t* raw, const uint8_t* up, uint8_t* out, size_t pixels) {
  const __m128i zero = _mm_setzero_si128();
  auto load = [&](const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero);
  };
  auto absolute = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
  __m128i a = zero, c = zero;
  for (size_t i = 0; i < pixels; ++i) {
    const __m128i b = load(up + 4 * i);
    const __m128i fromC = _mm_sub_epi16(b, c), toC = _mm_sub_epi16(a, c);
    const __m128i pa = absolute(fromC), pb = absolute(toC), pc = absolute(_mm_add_epi16(fromC, toC));
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const __m128i cOverB = _mm_cmpgt_epi16(pb, pc);
    const __m128i bOrC = _mm_or_si128(_mm_and_si128(cOverB, c), _mm_andnot_si128(cOverB, b));
    const __m128i nearest = _mm_or_si128(_mm_and_si128(notA, bOrC), _mm_andnot_si128(notA, a));
    a = _mm_and_si128(_mm_add_epi16(load(raw + 4 * i), nearest), _mm_set1_epi16(0xff));
    const int32_t pixel = _mm_cvtsi128_si32(_mm_packus_epi16(a, zero));
    std::memcpy(out + 4 * i, &pixel, 4);
    c = b;
  }
}
#endif

template <size_t Bpp>
bool unfilter(uint8_t type, const uint8_t* raw, const uint8_t* up, uint8_t* out, size_t length) {
  static thread_local std::vector<uint8_t> zeros;
  if (!up) {
    // The row above the first is all zeros: Up is None, Paeth is Sub.
    if (zeros.size() < length) zeros.assign(length, 0);
    up = zeros.data();
  }
  switch (type) {
    case 0:
      std::memmove(out, raw, length);  // RGBA rows are undone in place
      return true;
    case 1:
      for (size_t x = 0; x < Bpp; ++x) out[x] = raw[x];
      for (size_t x = Bpp; x < length; ++x) out[x] = static_cast<uint8_t>(raw[x] + out[x - Bpp]);
      return true;
    case 2:
      for (size_t x = 0; x < length; ++x) out[x] = static_cast<uint8_t>(raw[x] + up[x]);
      return true;
    case 3:
      for (size_t x = 0; x < Bpp; ++x) out[x] = static_cast<uint8_t>(raw[x] + (up[x] >> 1));
      for (size_t x = Bpp; x < length; ++x) out[x] = static_cast<uint8_t>(raw[x] + ((unsigned{out[x - Bpp]} + up[x]) >> 1));
      return true;
    case 4:
#if defined(__SSE2__)
      if constexpr (Bpp == 4) {
        paeth4(raw, up, out, length / 4);
        return true;
      }
#endif
      for (size_t x = 0; x < Bpp; ++x) out[x] = static_cast<uint8_t>(raw[x] + up[x]);
      for (size_t x = Bpp; x < length; ++x) {
        const int a = out[x - Bpp], b = up[x], c = up[x - Bpp];
        const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        const int nearest = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
        out[x] = static_cast<uint8_t>(raw[x] + nearest);
      }
      return true;
    default: return false;
  }
}

bool unfilter(uint8_t type, const uint8_t* raw, const uint8_t* up, uint8_t* out, size_t length, size_t bpp) {
  switch (bpp) {
    case 1: return unfilter<1>(type, raw, up, out, length);
    case 2: return unfilter<2>(type, raw, up, out, length);
    case 3: return unfilter<3>(type, raw, up, out, length);
    default: return unfilter<4>(type, raw, up, out, length);
  }
}

struct Decompressor {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  ~Decompressor() {
    if (d) libdeflate_free_decompressor(d);
  }
};

}  // namespace

Read read(std::span<const uint8_t> file) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Read result;
  if (file.size() < 33 || std::memcmp(file.data(), kSignature, 8) != 0 || std::memcmp(file.data() + 12, "IHDR", 4) != 0) {
    return result;  // SDL_image says what is wrong with it
  }
  const uint8_t* ihdr = file.data() + 16;
  const uint32_t w = bigEndian(ihdr), h = bigEndian(ihdr + 4);
  const uint8_t depth = ihdr[8], colour = ihdr[9], interlace = ihdr[12];
  size_t channels = 0;
  switch (colour) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return result;  // a palette: SDL_image's
  }
  if (depth != 8 || interlace != 0 || w == 0 || h == 0) return result;
  result.taken = true;

  // The image data: every IDAT chunk's bytes, in order.
  std::vector<uint8_t> packed;
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = bigEndian(file.data() + at);
    const uint8_t* type = file.data() + at + 4;
    if (length > file.size() - at - 12) {
      result.error = "a chunk runs past the end of the file";
      return result;
    }
    if (std::memcmp(type, "IDAT", 4) == 0) packed.insert(packed.end(), type + 4, type + 4 + length);
    if (std::memcmp(type, "IEND", 4) == 0) break;
    at += 12 + size_t{length};
  }
  if (packed.empty()) {
    result.error = "no image data";
    return result;
  }

  const size_t stride = size_t{w} * channels;
  const size_t rawSize = (stride + 1) * h;
  static thread_local Decompressor decompressor;
  if (!decompressor.d) {
    result.error = "no memory to inflate";
    return result;
  }
  // Not set to zeros first: the inflating fills every byte or fails.
  auto* raw = static_cast<uint8_t*>(SDL_malloc(rawSize));
  if (!raw ||
      libdeflate_zlib_decompress(decompressor.d, packed.data(), packed.size(), raw, rawSize, nullptr) != LIBDEFLATE_SUCCESS) {
    SDL_free(raw);
    result.error = raw ? "the image data is damaged or of the wrong length" : "no memory for the picture";
    return result;
  }
  packed = {};

  SDL_Surface* s = nullptr;
  if (channels == 4) {
    // RGBA, as the asset build writes: the rows are undone in place, each
    // moving up by the filter bytes before it, and the buffer becomes the
    // picture's pixels, so a big picture takes one buffer, written once.
    for (uint32_t y = 0; y < h; ++y) {
      const uint8_t* in = raw + y * (stride + 1);
      uint8_t* out = raw + size_t{y} * stride;
      if (!unfilter(in[0], in + 1, y == 0 ? nullptr : out - stride, out, stride, channels)) {
        SDL_free(raw);
        result.error = "a row has an unknown filter";
        return result;
      }
    }
    s = SDL_CreateRGBSurfaceWithFormatFrom(raw, static_cast<int>(w), static_cast<int>(h), 32, static_cast<int>(stride),
                                           SDL_PIXELFORMAT_RGBA32);
    if (!s) {
      SDL_free(raw);
      result.error = SDL_GetError();
      return result;
    }
    // The surface owns the pixels: SDL_FreeSurface frees them (with SDL_free).
    s->flags &= ~static_cast<Uint32>(SDL_PREALLOC);
    result.surface = s;
    return result;
  }

  s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    SDL_free(raw);
    result.error = SDL_GetError();
    return result;
  }
  auto* pixels = static_cast<uint8_t*>(s->pixels);
  // Grey, grey and alpha, RGB: each row undone into a row of its own, then spread to RGBA.
  std::vector<uint8_t> rows(2 * stride);
  for (uint32_t y = 0; y < h; ++y) {
    const uint8_t* in = raw + y * (stride + 1);
    uint8_t* out = pixels + size_t{y} * static_cast<size_t>(s->pitch);
    uint8_t* row = rows.data() + (y % 2) * stride;
    const uint8_t* up = y == 0 ? nullptr : rows.data() + ((y + 1) % 2) * stride;
    if (!unfilter(in[0], in + 1, up, row, stride, channels)) {
      SDL_FreeSurface(s);
      SDL_free(raw);
      result.error = "a row has an unknown filter";
      return result;
    }
    for (uint32_t x = 0; x < w; ++x) {
      const uint8_t* p = row + x * channels;
      uint8_t* q = out + x * 4;
      if (channels == 3) {
        q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = 255;
      } else {
        q[0] = q[1] = q[2] = p[0];
        q[3] = channels == 2 ? p[1] : 255;
      }
    }
  }
  SDL_free(raw);
  result.surface = s;
  return result;
}

}  // namespace engine::png
