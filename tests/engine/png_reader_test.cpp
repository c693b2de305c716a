// The quick PNG reader: the same pixels as SDL_image for every form it takes
// and every row filter, the forms it leaves to SDL_image, and damaged files.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/png_reader.h"

using namespace engine;

namespace {

// Writes the highest byte first, the order PNG uses for its integers: 13 becomes 0, 0, 0, 13.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Appends one whole chunk: length, four-letter type, data, checksum. The length counts the data
// alone, while the CRC covers type and data, so start is taken after the length is written. An
// empty data vector gives a valid chunk of 12 bytes.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A PNG of w×h pixels of `channels` (1 grey, 2 grey and alpha, 3 RGB, 4 RGBA),
// random pixel bytes, row y filtered with filter y % 5 (all five in turn), its
// image data split over two IDAT chunks.
std::vector<uint8_t> pngFile(int w, int h, int channels, int depth = 8, int interlace = 0) {
  // PNG colour type by channel count; entry 0 only fills the unused index.
  static const uint8_t kColour[] = {0, 0, 4, 2, 6};
  // Seeded from the size and channels, so a failing case yields the same file on every run.
  std::mt19937 random(static_cast<unsigned>(w * 31 + h * 7 + channels));
  const size_t stride = static_cast<size_t>(w) * static_cast<size_t>(channels);
  std::vector<uint8_t> pixels(stride * static_cast<size_t>(h));
  for (uint8_t& b : pixels) b = static_cast<uint8_t>(random() % 4 == 0 ? random() : 90);  // runs and noise
  std::vector<uint8_t> filtered;
  const auto bpp = static_cast<size_t>(channels);
  for (int y = 0; y < h; ++y) {
    const uint8_t type = static_cast<uint8_t>(y % 5);
    filtered.push_back(type);
    const uint8_t* row = pixels.data() + static_cast<size_t>(y) * stride;
    const uint8_t* up = y > 0 ? row - stride : nullptr;
    for (size_t x = 0; x < stride; ++x) {
      // Left, upper and upper-left neighbours, taken from the unfiltered pixels as a decoder would
      // have them restored. Outside the picture they count as 0.
      const int a = x >= bpp ? row[x - bpp] : 0, b = up ? up[x] : 0, c = up && x >= bpp ? up[x - bpp] : 0;
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      // Indexed by filter type: none, sub, up, average, Paeth. Paeth ties go to a, then b: with a
      // = 90, b = 90, c = 10, p is 170, pa and pb are both 80, and a is chosen.
      const int predictor[] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : (pb <= pc ? b : c)};
      // The difference wraps modulo 256: 5 - 90 is stored as 171, and adding 90 back gives 261,
      // which is 5 again in a byte.
      filtered.push_back(static_cast<uint8_t>(row[x] - predictor[type]));
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<uint8_t> packed(packedSize);
  compress(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()));
  packed.resize(packedSize);
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  put32(header, static_cast<uint32_t>(w));
  put32(header, static_cast<uint32_t>(h));
  // Depth and interlace change the header only; the rows are still 8-bit and not interlaced. Other
  // values therefore suit only tests that expect the form to be turned down.
  header.insert(header.end(), {static_cast<uint8_t>(depth), kColour[channels], 0, 0, static_cast<uint8_t>(interlace)});
  chunk(out, "IHDR", header);
  // The cut falls anywhere in the zlib stream, so a reader must join the IDAT chunks before or
  // while inflating.
  const size_t half = packed.size() / 2;
  chunk(out, "IDAT", {packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(half)});
  chunk(out, "IDAT", {packed.begin() + static_cast<std::ptrdiff_t>(half), packed.end()});
  chunk(out, "IEND", {});
  return out;
}

// SDL_image's reading of the same bytes, as RGBA.
SDL_Surface* reference(const std::vector<uint8_t>& file) {
  // Reads the vector's memory in place, so the file must outlive the stream.
  SDL_RWops* in = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  SDL_Surface* s = IMG_LoadPNG_RW(in);
  SDL_RWclose(in);
  if (!s) return nullptr;
  // Brings grey and RGB pictures to four bytes a pixel too, so they can be compared byte for byte.
  // The caller frees the result.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return rgba;
}

// Compares row by row, since pitches may differ and padding bytes mean nothing. Both surfaces must
// hold four bytes a pixel; a null one counts as different, so a failed reference load fails the
// test.
bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch, static_cast<const uint8_t*>(b->pixels) + y * b->pitch,
                    static_cast<size_t>(a->w) * 4) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

TEST(PngReaderTest, EveryFormItTakesReadsAsSdlImageReadsIt) {
  struct Case {
    int w, h, channels;
  };
  // One pixel; a row narrower than the filters' reach; wide and tall.
  for (const Case c : {Case{1, 1, 4}, Case{37, 11, 4}, Case{3, 40, 4}, Case{29, 13, 3}, Case{17, 9, 2}, Case{23, 7, 1}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + ", " + std::to_string(c.channels) + " channels");
    const std::vector<uint8_t> file = pngFile(c.w, c.h, c.channels);
    png::Read read = png::read(file);
    // Tells a form left to SDL_image apart from a file that was taken but failed.
    ASSERT_TRUE(read.taken);
    ASSERT_NE(read.surface, nullptr) << read.error;
    EXPECT_EQ(read.surface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    SDL_Surface* expected = reference(file);
    EXPECT_TRUE(samePixels(read.surface, expected));
    SDL_FreeSurface(expected);
    SDL_FreeSurface(read.surface);
  }
}

TEST(PngReaderTest, OtherFormsAreLeftToSdlImageAndDamageIsNamed) {
  EXPECT_FALSE(png::read(pngFile(8, 8, 4, 16)).taken) << "16 bits a channel";
  EXPECT_FALSE(png::read(pngFile(8, 8, 4, 8, 1)).taken) << "interlaced";
  EXPECT_FALSE(png::read(std::vector<uint8_t>(40, 7)).taken) << "not a PNG: SDL_image says why";

  // One way to spoil a good file, and a fragment the reader's error must contain.
  struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
    const char* error;
  };
  const Damage damages[] = {
      // The end chunk and the last two bytes of the last image data chunk gone.
      {"cut short", [](std::vector<uint8_t>& f) { f.resize(f.size() - 14); }, "runs past the end"},
      {"a filter that does not exist",
       [](std::vector<uint8_t>& f) {
         // Image data whose first row says filter 9.
         std::vector<uint8_t> rows(1 + 4 * 2, 0);
         // The nine bytes are the right length for one row of two RGBA pixels, so the filter
         // number is the only thing wrong.
         rows[0] = 9;
         uLongf size = compressBound(static_cast<uLong>(rows.size()));
         std::vector<uint8_t> packed(size);
         compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
         packed.resize(size);
         // Keeps the 8-byte signature and the 25-byte IHDR chunk (4 + 4 + 13 + 4), dropping the
         // old image data.
         f.resize(33);
         chunk(f, "IDAT", packed);
         chunk(f, "IEND", {});
       },
       "unknown filter"},
      {"too little image data",
       [](std::vector<uint8_t>& f) {
         // Three bytes where the header calls for nine; the zlib stream itself is intact.
         std::vector<uint8_t> rows(3, 0);
         uLongf size = compressBound(3);
         std::vector<uint8_t> packed(size);
         compress(packed.data(), &size, rows.data(), 3);
         packed.resize(size);
         f.resize(33);
         chunk(f, "IDAT", packed);
         chunk(f, "IEND", {});
       },
       "damaged or of the wrong length"},
      {"no image data",
       [](std::vector<uint8_t>& f) {
         f.resize(33);
         chunk(f, "IEND", {});
       },
       "no image data"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Built afresh for each case, as apply edits it in place. The recipes above rely on this 2×1
    // RGBA size.
    std::vector<uint8_t> file = pngFile(2, 1, 4);
    d.apply(file);
    png::Read read = png::read(file);
    // Damage in a supported form still counts as taken: the reader gives no surface and reports
    // the error itself.
    EXPECT_TRUE(read.taken);
    EXPECT_EQ(read.surface, nullptr);
    EXPECT_NE(read.error.find(d.error), std::string::npos) << read.error;
  }
}
