#include "platform/gs/GS_Display.h"

#include "platform/gs/GS_BandWorkers.h"
#include "platform/gs/GS_Census.h"
#include "platform/gs/GS_Rasteriser.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_State.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Synthesiser.h"

#include <emmintrin.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::gs {

namespace {

// One read circuit: where it shows on the picture and where it reads.
struct Circuit {
  bool enabled = false;
  GS_DISPFB fb{};
  GS_DISPLAY display{};
  const GS_PsmLayout* layout = nullptr;
  bool lineDoubled = false;  // frame mode (FFMD = 1) of an interlaced display: each buffer line shows twice
  int originX = kDisplayOriginX;  // the clock and line of the picture's top-left
  int originY = kDisplayOriginY;

  // The colour (0xAABBGGRR) at picture position (column, row), or false when outside the circuit's area.
  bool Read(const std::uint32_t* memory, int column, int row, std::uint32_t& colour) const {
    const int clock = originX + column * kClocksPerColumn - static_cast<int>(display.DX);
    const int line = originY + row - static_cast<int>(display.DY);
    if (clock < 0 || line < 0 || clock > static_cast<int>(display.DW) || line > static_cast<int>(display.DH)) {
      return false;
    }
    const std::uint32_t raw = gsReadPixel(memory, *layout, Base(), Width(), BufferX(clock), BufferY(line));
    colour = Colour(raw);
    return true;
  }

  std::uint32_t Base() const { return static_cast<std::uint32_t>(fb.FBP) * 32; }
  std::uint32_t Width() const { return static_cast<std::uint32_t>(fb.FBW); }
  // The buffer column of video clock `clock` and the buffer row of line `line` (both inside the area).
  int BufferX(int clock) const {
    return (static_cast<int>(fb.DBX) + clock / static_cast<int>(display.MAGH + 1)) & 2047;
  }
  int BufferY(int line) const {
    return (static_cast<int>(fb.DBY) + (lineDoubled ? line / 2 : line) / static_cast<int>(display.MAGV + 1)) & 2047;
  }
  std::uint32_t Colour(std::uint32_t raw) const {
    if (layout->bits == 16) {
      return ((raw & 0x1F) << 3) | (((raw >> 5) & 0x1F) << 11) | (((raw >> 10) & 0x1F) << 19) |
             ((raw & 0x8000) ? 0x80000000u : 0);
    }
    return layout->valueBits == 24 ? raw | 0x80000000u : raw;
  }
};

// A circuit's picture columns worked out once: the buffer column each shows, or -1 outside its area.
std::vector<int> BufferColumns(const Circuit& c, int width) {
  std::vector<int> columns(static_cast<std::size_t>(width), -1);
  if (!c.enabled) return columns;
  for (int column = 0; column < width; ++column) {
    const int clock = c.originX + column * kClocksPerColumn - static_cast<int>(c.display.DX);
    if (clock >= 0 && clock <= static_cast<int>(c.display.DW))
      columns[static_cast<std::size_t>(column)] = c.BufferX(clock);
  }
  return columns;
}

// One picture row of a circuit: false when the row lies outside its area, else where its buffer row lives.
bool BufferRow(const Circuit& c, int row, GS_RowIndex& index) {
  if (!c.enabled) return false;
  const int line = c.originY + row - static_cast<int>(c.display.DY);
  if (line < 0 || line > static_cast<int>(c.display.DH)) return false;
  index = GS_RowIndex(*c.layout, c.Base(), c.Width(), c.BufferY(line));
  return true;
}

Circuit MakeCircuit(const GS_State& gs, bool enabled, std::uint64_t dispfb, std::uint64_t display, bool doubled,
                    bool pal) {
  Circuit c;
  c.originX = pal ? kPalDisplayOriginX : kDisplayOriginX;
  c.originY = pal ? kPalDisplayOriginY : kDisplayOriginY;
  c.fb = gsFields<GS_DISPFB>(dispfb);
  c.display = gsFields<GS_DISPLAY>(display);
  c.layout = gsLayout(static_cast<std::uint32_t>(c.fb.PSM));
  c.enabled = enabled && c.layout != nullptr && c.layout->bits >= 16;
  c.lineDoubled = doubled;
  (void)gs;
  return c;
}

int Mix(std::uint32_t a, std::uint32_t b, int shift, int alpha) {
  const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
  return (ca * alpha + cb * (255 - alpha)) / 255;
}

// Circuit 1 is blended over circuit 2 (or the background with SLBG) by ALP (255 = 1.0) or, with MMOD 0, by its
// own alpha (128 = 1.0). Outside its area a circuit gives nothing.
[[gnu::always_inline]] inline std::uint32_t Merge(const GS_PMODE& pmode, bool has1, std::uint32_t c1,
                                                  std::uint32_t c2) {
  int alpha = pmode.MMOD ? static_cast<int>(pmode.ALP) : std::min(static_cast<int>(c1 >> 24) * 2, 255);
  if (!has1) {
    c1 = 0;
    if (!pmode.EN1) alpha = 0;  // an unused circuit 1 leaves circuit 2 (or the background) as it is
  }
  // The mix of the ends is one colour or the other, exactly.
  if (alpha == 255) return 0xFF000000u | (c1 & 0xFFFFFF);
  if (alpha == 0) return 0xFF000000u | (c2 & 0xFFFFFF);
  const std::uint32_t r = static_cast<std::uint32_t>(Mix(c1, c2, 0, alpha));
  const std::uint32_t g = static_cast<std::uint32_t>(Mix(c1, c2, 8, alpha));
  const std::uint32_t b = static_cast<std::uint32_t>(Mix(c1, c2, 16, alpha));
  return 0xFF000000u | r | (g << 8) | (b << 16);
}

// True when two picture rows read the same buffer row.
bool SameRow(const GS_RowIndex& a, const GS_RowIndex& b) {
  return a.base == b.base && a.pageStep == b.pageStep && a.pageMask == b.pageMask &&
         a.pageWidthShift == b.pageWidthShift && a.offsets == b.offsets;
}

// The colours a circuit shows along one picture row (its buffer columns `columns`, -1 outside its area), `fill`
// where it shows nothing; true when it shows something in every column.
bool ReadRow(const std::uint32_t* memory, const Circuit& c, const std::vector<int>& columns, bool rowHas,
             const GS_RowIndex& index, std::uint32_t fill, std::uint32_t* out) {
  const int width = static_cast<int>(columns.size());
  if (!rowHas) {
    std::fill(out, out + width, fill);
    return false;
  }
  bool all = true;
  // Each format's loop on its own: the format is the same all along the row.
  auto each = [&](auto colour) {
    for (int column = 0; column < width; ++column) {
      const int x = columns[static_cast<std::size_t>(column)];
      if (x < 0) {
        out[column] = fill;
        all = false;
      } else {
        out[column] = colour(index.Index(x));
      }
    }
  };
  const auto* halves = reinterpret_cast<const std::uint16_t*>(memory);
  switch (c.layout->psm) {
    case PSMCT32:
      each([memory](std::uint32_t i) { return memory[i & (kLocalMemoryWords - 1)]; });
      break;
    case PSMCT16:
    case PSMCT16S:
      each([halves](std::uint32_t i) {
        const std::uint32_t raw = halves[i & (kLocalMemoryBytes / 2 - 1)];
        return ((raw & 0x1F) << 3) | (((raw >> 5) & 0x1F) << 11) | (((raw >> 10) & 0x1F) << 19) |
               ((raw & 0x8000) ? 0x80000000u : 0);
      });
      break;
    default:
      each([memory, &c](std::uint32_t i) { return c.Colour(gsReadElement(memory, *c.layout, i)); });
  }
  return all;
}

// Merge of a row where circuit 1 shows everywhere with the fixed ALP `alpha`, four pixels at a time:
// (c1 × alpha + c2 × (255 - alpha)) / 255 per channel, the division as a multiply that is exact for every sum.
void MixRow(const std::uint32_t* first, const std::uint32_t* second, int alpha, int width, std::uint32_t* out) {
  const __m128i weight1 = _mm_set1_epi16(static_cast<short>(alpha));
  const __m128i weight2 = _mm_set1_epi16(static_cast<short>(255 - alpha));
  const __m128i reciprocal = _mm_set1_epi16(static_cast<short>(0x8081));
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  auto mix = [&](__m128i a, __m128i b) {
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, weight1), _mm_mullo_epi16(b, weight2));
    return _mm_srli_epi16(_mm_mulhi_epu16(sum, reciprocal), 7);
  };
  int column = 0;
  for (; column + 4 <= width; column += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + column));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + column));
    const __m128i low = mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
    const __m128i high = mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + column), _mm_or_si128(_mm_packus_epi16(low, high), opaque));
  }
  for (; column < width; ++column) {
    out[column] = 0xFF000000u | static_cast<std::uint32_t>(Mix(first[column], second[column], 0, alpha)) |
                  (static_cast<std::uint32_t>(Mix(first[column], second[column], 8, alpha)) << 8) |
                  (static_cast<std::uint32_t>(Mix(first[column], second[column], 16, alpha)) << 16);
  }
}

}  // namespace

void gsComposeDisplay(const GS_State& gs, Picture& picture, bool pal) {
  gsFlushDrawing();
  picture.width = 640;
  picture.height = pal ? 512 : 448;
  GS_Census::Refresh(picture.width, picture.height);
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0xFF000000u);
  const GS_PMODE pmode = gsFields<GS_PMODE>(gs.privileged[0]);
  const GS_SMODE2 smode2 = gsFields<GS_SMODE2>(gs.privileged[2]);
  const bool doubled = smode2.INT && smode2.FFMD;
  const Circuit one = MakeCircuit(gs, pmode.EN1, gs.privileged[(DISPFB1_ADDRESS - PMODE_ADDRESS) / 16],
                                  gs.privileged[(DISPLAY1_ADDRESS - PMODE_ADDRESS) / 16], doubled, pal);
  const Circuit two = MakeCircuit(gs, pmode.EN2, gs.privileged[(DISPFB2_ADDRESS - PMODE_ADDRESS) / 16],
                                  gs.privileged[(DISPLAY2_ADDRESS - PMODE_ADDRESS) / 16], doubled, pal);
  const GS_BGCOLOR bg = gsFields<GS_BGCOLOR>(gs.privileged[(BGCOLOR_ADDRESS - PMODE_ADDRESS) / 16]);
  const std::uint32_t background = static_cast<std::uint32_t>(bg.R | (bg.G << 8) | (bg.B << 16));
  const std::uint32_t* memory = gs.memory.data();
  if (!gsFastPathsOn()) {
    for (int row = 0; row < picture.height; ++row) {
      for (int column = 0; column < picture.width; ++column) {
        std::uint32_t c1 = 0, c2 = background;
        const bool has1 = one.enabled && one.Read(memory, column, row, c1);
        if (!pmode.SLBG && two.enabled) two.Read(memory, column, row, c2);
        picture.pixels[static_cast<std::size_t>(row) * picture.width + column] = Merge(pmode, has1, c1, c2);
      }
    }
    return;
  }
  // The same read-out a row at a time: where each column and row lives is worked out once, and the rows,
  // which only read local memory, are shared out among the drawing threads.
  struct Rows {
    const std::uint32_t* memory;
    const Circuit* one;
    const Circuit* two;
    GS_PMODE pmode;
    std::uint32_t background;
    std::vector<int> columns1, columns2;
    Picture* picture;
    int rowsPerBand;
    bool sameReads;          // both circuits read one format through the same columns
    std::uint32_t* colours;  // two rows of colours for each band
  } rows{memory,
         &one,
         &two,
         pmode,
         background,
         BufferColumns(one, picture.width),
         BufferColumns(pmode.SLBG ? Circuit{} : two, picture.width),
         &picture,
         0,
         false,
         nullptr};
  rows.sameReads = one.enabled && two.enabled && one.layout == two.layout && rows.columns1 == rows.columns2;
  constexpr int kBands = 16;
  rows.rowsPerBand = (picture.height + kBands - 1) / kBands;
  // Allocated here: the drawing threads allocate nothing (the allocator may serve one thread only).
  std::vector<std::uint32_t> colours(static_cast<std::size_t>(kBands) * 2 * picture.width);
  rows.colours = colours.data();
  GS_BandWorkers::Instance().Run(
      kBands,
      [](void* context, int band) {
        const Rows& r = *static_cast<const Rows*>(context);
        const int width = r.picture->width;
        const int last = std::min((band + 1) * r.rowsPerBand, r.picture->height);
        std::uint32_t* first = r.colours + static_cast<std::size_t>(band) * 2 * width;
        std::uint32_t* second = first + width;
        // The buffer row circuit 2 read for the picture row before, when it showed in every column: circuit 1 often
        // shows the same one next (the two circuits a line apart).
        bool lastAll2 = false;
        GS_RowIndex last2;
        for (int row = band * r.rowsPerBand; row < last; ++row) {
          GS_RowIndex index1, index2;
          const bool rowHas1 = BufferRow(*r.one, row, index1);
          const bool rowHas2 = BufferRow(r.pmode.SLBG ? Circuit{} : *r.two, row, index2);
          std::uint32_t* out = r.picture->pixels.data() + static_cast<std::size_t>(row) * width;
          bool all1;
          if (r.sameReads && rowHas1 && lastAll2 && SameRow(index1, last2)) {
            std::swap(first, second);
            all1 = true;
          } else {
            all1 = ReadRow(r.memory, *r.one, r.columns1, rowHas1, index1, 0, first);
          }
          lastAll2 = ReadRow(r.memory, *r.two, r.columns2, rowHas2, index2, r.background, second);
          last2 = index2;
          if (r.pmode.MMOD && all1) {
            MixRow(first, second, static_cast<int>(r.pmode.ALP), width, out);
            continue;
          }
          for (int column = 0; column < width; ++column) {
            const bool has1 = rowHas1 && r.columns1[static_cast<std::size_t>(column)] >= 0;
            out[column] = Merge(r.pmode, has1, first[column], second[column]);
          }
        }
      },
      &rows);
}

}  // namespace platform::gs
