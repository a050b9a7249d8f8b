/*
 * Builds texture files in memory with the tools' writer, reads them with
 * gxxQuillmarkTextureFormatPS2 and checks the converter data that comes out. A test encodes an
 * image, turns it into bytes with tlWriteQtf, may patch those bytes at fixed offsets, and hands
 * them to Read, which fills a ReadResult. Palettes stand first in the level array and pixel levels
 * follow them. The offsets hold only for the writer's own layout, so inserting a chunk moves
 * everything behind it.
 */
#include "files/PK_BinaryMemoryInputStream.h"
#include "graphics/device/GX_QuillmarkTextureFormatLayout.h"
#include "graphics/device/GX_QuillmarkTextureFormatPS2.h"
#include "graphics/device/GX_TextureFormatPS2.h"
#include "graphics/device/GX_TexturePS2.h"
#include "tools/texture/TL_QtfWriter.h"
#include "tools/texture/TL_TextureImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file read into converter data whose levels are freed afterwards.
struct ReadResult {
  // Value-initialises data, because the destructor loops up to data.levelCount even when a read
  // has failed.
  ReadResult() : data{} {}
  ~ReadResult() {
    for (int i = 0; i < data.levelCount; ++i) {
      // The pixel words and the level record are freed separately. The words go first, since their
      // pointer is read from the record deleted next.
      gxTexturePS2::FreeLevelWords(data.levels[i]->data);
      delete data.levels[i];
    }
  }
  // A copy would hold the same level pointers, and both destructors would free them.
  ReadResult(const ReadResult&) = delete;
  ReadResult& operator=(const ReadResult&) = delete;

  bool ok = false;
  bool opaque = false;
  bool threshold = false;
  bool indexed = false;
  int depth = 0;
  gxPS2ConverterData data;
};

// Copies the reader's answers out because the reader and its stream end with this function, while
// the levels live on in result.data. The getters are called even when Read returned false.
void Read(const Bytes& file, ReadResult& result) {
  pkBinaryMemoryInputStream stream(file.data(), static_cast<int>(file.size()));
  gxxQuillmarkTextureFormatPS2 reader(&stream, &result.data);
  result.ok = reader.Read();
  result.opaque = reader.IsOpaque();
  result.threshold = reader.IsAlphaThreshold();
  result.indexed = reader.IsIndexed();
  result.depth = reader.GetDepth();
}

tlQtfTexture Texture(int width, int height, std::uint32_t code, int mipMaps = 1, int palettes = 1) {
  tlQtfOptions options;
  options.code = code;
  options.mipMaps = mipMaps;
  options.palettes = palettes;
  return tlEncodeQtf(tlDrawGradient(width, height), options);
}

// The console font's image: 128 × 128 4-bit in GS order, flags 2, mip-map field 0.
tlQtfTexture ConsoleFont() {
  // The flags and the mip-map field are overwritten after encoding, so the image itself still has
  // one level. The reader has to take the field's 0 as one level, which the first test checks
  // through mipCount.
  tlQtfTexture font = tlEncodeQtf(tlDrawChecker(128, 128, 16), {gxQtf::kCode4Swizzled, 1, 1, false});
  font.flags = gxQtf::kFlagAlphaThreshold;
  font.mipMapsField = 0;
  return font;
}

// Goes through memcpy because a vector of bytes promises no word alignment. The value comes back
// in the host's byte order, so a byte-reversed file needs a swap. There is no bounds check: four
// bytes must exist at the offset.
std::uint32_t Word(const Bytes& file, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, file.data() + at, 4);
  return v;
}
void SetWord(Bytes& file, std::size_t at, std::uint32_t v) {
  std::memcpy(file.data() + at, &v, 4);
}

// Offsets in a file as the writer lays it out: form header, header chunk, texture chunk.
constexpr std::size_t kFormSize = 4;
// The form header fills bytes 0 to 11. The header chunk has 8 bytes of id and size and 32 of data,
// so the texture chunk begins at 20 + 32 = 52 and its data at 60.
constexpr std::size_t kHeaderId = 12;
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kHeaderData = 20;
constexpr std::size_t kTextureId = 52;
constexpr std::size_t kTextureSize = 56;

TEST(QuillmarkTextureFormat, ConsoleFontFileReadsAsOnePaletteAndOneHalfSize16BitLevel) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "byte-reversed" : "normal");
    const Bytes file = tlWriteQtf(ConsoleFont(), reversed);
    // 60 bytes of headers, 16 palette entries of 4 bytes and 128 × 128 / 2 = 8192 pixel bytes make
    // 8316. The form size leaves out its own first 8 bytes, which gives 8308.
    ASSERT_EQ(file.size(), 8316u);
    EXPECT_EQ(reversed ? __builtin_bswap32(Word(file, kFormSize)) : Word(file, kFormSize), 8308u);
    ReadResult r;
    Read(file, r);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.depth, 4);
    EXPECT_TRUE(r.indexed);
    EXPECT_FALSE(r.opaque);
    EXPECT_TRUE(r.threshold);
    EXPECT_EQ(r.data.gsFormat, gxPSMT4);
    EXPECT_EQ(r.data.width, 128);
    EXPECT_EQ(r.data.mipCount, 1);
    ASSERT_EQ(r.data.paletteCount, 1);
    // The count covers palettes as well: one palette at index 0 and one pixel level at index 1.
    ASSERT_EQ(r.data.levelCount, 2);
    const gxTextureNative_Playstation2_ImageData& palette = *r.data.levels[0];
    EXPECT_EQ(palette.width * palette.height, 16);
    EXPECT_EQ(palette.blocks, 1);
    const gxTextureNative_Playstation2_ImageData& level = *r.data.levels[1];
    // The 4-bit pixels are sent as 16-bit ones, so the size is halved each way: 64 × 64 × 2 bytes
    // is the same 8192 as 128 × 128 / 2.
    EXPECT_EQ(level.transferFormat, gxPSMCT16);
    EXPECT_EQ(level.textureFormat, gxPSMT4);
    EXPECT_EQ(level.width, 64);
    EXPECT_EQ(level.height, 64);
    EXPECT_EQ(level.bufferWidth, 128);
    // Pixel bytes are used as they stand in either order.
    EXPECT_EQ(std::memcmp(palette.data, file.data() + 60, 64), 0);
    EXPECT_EQ(std::memcmp(level.data, file.data() + 124, 8192), 0);
  }
}

TEST(QuillmarkTextureFormat, MipMapLevelsQuarterInBytes) {
  const Bytes file = tlWriteQtf(Texture(256, 128, gxQtf::kCode32, 3), false);
  ReadResult r;
  Read(file, r);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.data.levelCount, 3);
  EXPECT_EQ(r.data.paletteCount, 0);
  // 256 × 128 pixels of 4 bytes are 131072. Each further level halves both sides, so 128 × 64
  // gives 32768 and 64 × 32 gives 8192.
  const int bytes[] = {131072, 32768, 8192};
  for (int i = 0; i < 3; ++i) {
    const gxTextureNative_Playstation2_ImageData& level = *r.data.levels[i];
    EXPECT_EQ(level.width * level.height * level.bitsPerPixel / 8, bytes[i]);
    EXPECT_EQ(level.bufferWidth, 256 >> i);
  }
  EXPECT_EQ(r.data.log2Width, 8);
  EXPECT_EQ(r.data.log2Height, 7);
}

TEST(QuillmarkTextureFormat, VersionThreeHeaderReadsEveryPaletteBeforeThePixels) {
  const Bytes file = tlWriteQtf(Texture(64, 64, gxQtf::kCode8, 1, 4), false);
  ReadResult r;
  Read(file, r);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.data.paletteCount, 4);
  ASSERT_EQ(r.data.levelCount, 5);
  for (int p = 0; p < 4; ++p) {
    // A palette is 256 entries of 4 bytes, so palette p starts 1024 × p bytes into the texture
    // data and the pixels start after all four, at 60 + 4096.
    EXPECT_EQ(std::memcmp(r.data.levels[p]->data, file.data() + 60 + 1024 * p, 1024), 0);
    EXPECT_EQ(r.data.levels[p]->blocks, 4);
  }
  EXPECT_EQ(std::memcmp(r.data.levels[4]->data, file.data() + 60 + 4096, 4096), 0);

  // The same count in a header of another version is not read: one palette.
  Bytes version2 = file;
  // The fourth byte of the header chunk's id carries the version, so this one byte decides whether
  // the palette count is read.
  version2[kHeaderId + 3] = 2;
  // With a single palette the chunk needs 1024 bytes for it and 64 × 64 for the pixels, 5120
  // together.
  SetWord(version2, kTextureSize, 1024 + 4096);
  SetWord(version2, kFormSize, static_cast<std::uint32_t>(version2.size() - 8));
  ReadResult r2;
  Read(version2, r2);
  ASSERT_TRUE(r2.ok);
  EXPECT_EQ(r2.data.paletteCount, 1);
}

TEST(QuillmarkTextureFormat, AlphaFlagsSetOpaqueAndThreshold) {
  const struct {
    std::uint32_t flags;
    bool opaque;
    bool threshold;
  } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, false, true}};
  for (const auto& c : cases) {
    tlQtfTexture t = Texture(16, 16, gxQtf::kCode32);
    t.flags = c.flags;
    ReadResult r;
    Read(tlWriteQtf(t, false), r);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.opaque, c.opaque) << c.flags;
    EXPECT_EQ(r.threshold, c.threshold) << c.flags;
  }
}

TEST(QuillmarkTextureFormat, UnknownChunksAreSkippedBySize) {
  Bytes file = tlWriteQtf(Texture(16, 16, gxQtf::kCode16), false);
  // Eight bytes of id and size and a payload of 6, so 14 bytes go in ahead of the header chunk.
  // From then on only offsets before kHeaderId still fit, which is enough to patch the form size.
  const Bytes extra = {'N', 'A', 'M', 'E', 6, 0, 0, 0, 'c', 'h', 'e', 'c', 'k', 0};
  file.insert(file.begin() + kHeaderId, extra.begin(), extra.end());
  SetWord(file, kFormSize, static_cast<std::uint32_t>(file.size() - 8));
  ReadResult r;
  Read(file, r);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.data.levelCount, 1);
}

TEST(QuillmarkTextureFormat, FileWithoutTextureChunkReadsTrueWithNothing) {
  Bytes file = tlWriteQtf(Texture(16, 16, gxQtf::kCode16), false);
  // Keeps the form header and the header chunk alone; the form size becomes 52 - 8 = 44, so the
  // file is still consistent.
  file.resize(kTextureId);
  SetWord(file, kFormSize, static_cast<std::uint32_t>(file.size() - 8));
  ReadResult r;
  Read(file, r);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.data.levelCount, 0);
}

// Damaged files read as false, keep no level, and say what was wrong.
TEST(QuillmarkTextureFormat, DamagedFilesReadFalseAndKeepNothing) {
  const Bytes good = tlWriteQtf(Texture(64, 64, gxQtf::kCode8, 2), false);
  // One 1024-byte palette and levels of 4096 and 1024 bytes make 6144. Cases that bend the chunk
  // size work from this value.
  const std::uint32_t textureSize = Word(good, kTextureSize);
  const struct {
    const char* what;
    void (*damage)(Bytes&, std::uint32_t);
  } cases[] = {
      {"not a texture form", [](Bytes& f, std::uint32_t) { f[0] = 'X', f[8] = 'X'; }},
      {"form header cut short", [](Bytes& f, std::uint32_t) { f.resize(10); }},
      {"form size past the file", [](Bytes& f, std::uint32_t) { SetWord(f, kFormSize, Word(f, kFormSize) + 1); }},
      {"form size below its type", [](Bytes& f, std::uint32_t) { SetWord(f, kFormSize, 2); }},
      {"remaining wraps", [](Bytes& f, std::uint32_t) { SetWord(f, kFormSize, 4 + 3); }},
      {"chunk past the form", [](Bytes& f, std::uint32_t s) { SetWord(f, kTextureSize, s + 1); }},
      {"chunk size wraps the count", [](Bytes& f, std::uint32_t) { SetWord(f, kHeaderSize, 0xFFFFFFF8u); }},
      {"header not 32 bytes", [](Bytes& f, std::uint32_t) { SetWord(f, kHeaderSize, 28); }},
      {"texture before any header",
       [](Bytes& f, std::uint32_t) { SetWord(f, kHeaderId, gxQtf::Id('J', 'U', 'N', 'K')); }},
      {"texture chunk short of its levels",
       [](Bytes& f, std::uint32_t s) {
         // Both sizes are lowered along with the file, so they agree with each other, and only the
         // levels' need of 6144 bytes against the 6044 present is wrong.
         f.resize(f.size() - 100);
         SetWord(f, kTextureSize, s - 100);
         SetWord(f, kFormSize, static_cast<std::uint32_t>(f.size() - 8));
       }},
      {"file cut inside the pixels", [](Bytes& f, std::uint32_t) { f.resize(f.size() - 100); }},
      {"zero width", [](Bytes& f, std::uint32_t) { SetWord(f, kHeaderData + 8, 0); }},
      {"width not a power of two", [](Bytes& f, std::uint32_t) { SetWord(f, kHeaderData + 8, 48); }},
      {"huge height", [](Bytes& f, std::uint32_t) { SetWord(f, kHeaderData + 12, 0x80000000u); }},
      {"more than 7 mip-map levels", [](Bytes& f, std::uint32_t) { SetWord(f, kHeaderData + 16, 8); }},
      {"more than 16 levels",
       [](Bytes& f, std::uint32_t) {
         // Version 3 makes the count matter: 15 palettes and 2 mip-map levels are 17, one over the
         // limit.
         f[kHeaderId + 3] = 3;
         SetWord(f, kHeaderData + 20, 15);
       }},
      {"palette count wraps",
       [](Bytes& f, std::uint32_t) {
         // In 32 bits 0xFFFFFFFF + 2 comes to 1, so a limit on the sum alone would let this count
         // through.
         f[kHeaderId + 3] = 3;
         SetWord(f, kHeaderData + 20, 0xFFFFFFFFu);
       }},
      {"mip-map level below a pixel", [](Bytes& f, std::uint32_t) { SetWord(f, kHeaderData + 16, 7); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = good;
    c.damage(file, textureSize);
    ReadResult r;
    // Captures the message of this one read. Only its common beginning is compared below, so the
    // wording for each kind of damage can change freely.
    testing::internal::CaptureStderr();
    Read(file, r);
    const std::string debug = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.data.levelCount, 0);
    EXPECT_NE(debug.find("Texture file \""), std::string::npos) << debug;
  }
}

TEST(QuillmarkTextureFormatDeath, UnknownFormatCodeIsFatal) {
  tlQtfTexture t = Texture(16, 16, gxQtf::kCode32);
  // Changed after encoding, so the pixels are still valid 32-bit data and the code is the only
  // thing wrong. Unlike the damage above, this ends the process instead of returning false.
  t.code = 0x05;
  const Bytes file = tlWriteQtf(t, false);
  EXPECT_EXIT(
      {
        ReadResult r;
        Read(file, r);
      },
      ::testing::ExitedWithCode(1), "format code 0x05 is not a texture format");
}

}  // namespace
