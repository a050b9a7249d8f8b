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

// A circuit's picture columns worked out once: the buffer column each shows (-1 outside its area), and where in a
// buffer row its pixel lives, as GS_RowIndex::Index finds it: the row's base, plus the column's page part, plus the
// row's offset at the column's place in its page. The columns it shows are one run, `first` … `last`, as the clock
// only grows along the row.
struct Columns {
  std::vector<int> x;
  std::vector<std::uint32_t> pages;
  std::vector<std::uint32_t> places;
  int first = 0, last = -1;
  bool contiguous = false;  // the columns shown are buffer columns one after the other
  // Not contiguous, but each column shows the buffer column of the one before or the next (a magnified picture
  // wider than its buffer): the buffer columns x[first] … x[last] are read one after the other, then spread.
  bool spread = false;
};

Columns BufferColumns(const Circuit& c, int width) {
  Columns columns;
  columns.x.assign(static_cast<std::size_t>(width), -1);
  columns.pages.assign(static_cast<std::size_t>(width), 0);
  columns.places.assign(static_cast<std::size_t>(width), 0);
  if (!c.enabled) return columns;
  const GS_RowIndex row(*c.layout, c.Base(), c.Width(), 0);
  columns.first = width;
  for (int column = 0; column < width; ++column) {
    const int clock = c.originX + column * kClocksPerColumn - static_cast<int>(c.display.DX);
    if (clock < 0 || clock > static_cast<int>(c.display.DW)) continue;
    const auto k = static_cast<std::size_t>(column);
    const int x = c.BufferX(clock);
    columns.x[k] = x;
    const auto ux = static_cast<std::uint32_t>(x);
    columns.pages[k] = (ux >> row.pageWidthShift) * row.pageStep;
    columns.places[k] = ux & row.pageMask;
    columns.first = std::min(columns.first, column);
    columns.last = column;
  }
  columns.contiguous = columns.first <= columns.last;
  columns.spread = columns.first <= columns.last;
  for (int column = columns.first + 1; column <= columns.last && columns.spread; ++column) {
    const auto k = static_cast<std::size_t>(column);
    const int step = columns.x[k] - columns.x[k - 1];
    columns.contiguous = columns.contiguous && step == 1;
    columns.spread = step == 0 || step == 1;
  }
  columns.spread = columns.spread && !columns.contiguous;
  return columns;
}

// The buffer columns a spread circuit's row shows, x[first] … x[last], as a row of their own read from its first
// column: one after the other, so read a run at a time. Empty (first > last) unless the columns are spread.
Columns BufferRun(const Circuit& c, const Columns& shown) {
  Columns run;
  if (!shown.spread) return run;
  const GS_RowIndex row(*c.layout, c.Base(), c.Width(), 0);
  const int x0 = shown.x[static_cast<std::size_t>(shown.first)];
  const int count = shown.x[static_cast<std::size_t>(shown.last)] - x0 + 1;
  run.x.resize(static_cast<std::size_t>(count));
  run.pages.resize(static_cast<std::size_t>(count));
  run.places.resize(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const auto ux = static_cast<std::uint32_t>(x0 + k);
    run.x[static_cast<std::size_t>(k)] = x0 + k;
    run.pages[static_cast<std::size_t>(k)] = (ux >> row.pageWidthShift) * row.pageStep;
    run.places[static_cast<std::size_t>(k)] = ux & row.pageMask;
  }
  run.first = 0;
  run.last = count - 1;
  run.contiguous = true;
  return run;
}

// Eight bytes of local memory from `at`, in the low half of a register.
[[gnu::always_inline]] inline __m128i Piece(const void* at) {
  return _mm_loadl_epi64(static_cast<const __m128i*>(at));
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

// 16-bit pixels (in the low halves of the lanes) as colours, four at a time, as Circuit::Colour makes them.
[[gnu::always_inline]] inline __m128i Colours16(__m128i raw) {
  const __m128i five = _mm_set1_epi32(0x1F);
  const __m128i r = _mm_slli_epi32(_mm_and_si128(raw, five), 3);
  const __m128i g = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(raw, 5), five), 11);
  const __m128i b = _mm_slli_epi32(_mm_and_si128(_mm_srli_epi32(raw, 10), five), 19);
  const __m128i a = _mm_slli_epi32(_mm_srli_epi32(raw, 15), 31);
  return _mm_or_si128(_mm_or_si128(r, g), _mm_or_si128(b, a));
}

// The colours a circuit shows along one picture row (its columns `columns`), `fill` where it shows nothing; with
// `opaque`, as Merge shows them alone (alpha 0xFF). True when the circuit shows something in every column.
bool ReadRow(const std::uint32_t* memory, const Circuit& c, const Columns& columns, bool rowHas,
             const GS_RowIndex& index, std::uint32_t fill, bool opaqueColours, std::uint32_t* out) {
  const int width = static_cast<int>(columns.x.size());
  const std::uint32_t opaque = opaqueColours ? 0xFF000000u : 0;
  fill |= opaque;
  if (!rowHas || columns.first > columns.last) {
    std::fill(out, out + width, fill);
    return false;
  }
  std::fill(out, out + columns.first, fill);
  std::fill(out + columns.last + 1, out + width, fill);
  const std::uint32_t base = index.base;
  const std::uint32_t* offsets = index.offsets;
  const std::uint32_t* pages = columns.pages.data();
  const std::uint32_t* places = columns.places.data();
  const int first = columns.first, last = columns.last;
  // Buffer columns one after the other in a layout that keeps runs: a whole run at a time, from a multiple of its
  // width, its four pieces loaded whole (a run that would pass the end of memory goes pixel by pixel).
  const bool runs = columns.contiguous && gsKeepsRuns(*c.layout);
  const __m128i top = _mm_set1_epi32(static_cast<int>(opaque));
  // Each format's loop on its own: the format is the same all along the row.
  switch (c.layout->psm) {
    case PSMCT32: {
      auto pixels = [&](int from, int to) {
        for (int column = from; column <= to; ++column) {
          out[column] = memory[(base + pages[column] + offsets[places[column]]) & (kLocalMemoryWords - 1)] | opaque;
        }
      };
      int column = first;
      if (runs) {
        const int aligned = std::min(first + ((8 - (columns.x[static_cast<std::size_t>(first)] & 7)) & 7), last + 1);
        pixels(first, aligned - 1);
        for (column = aligned; column + 7 <= last; column += 8) {
          const std::uint32_t at = (base + pages[column] + offsets[places[column]]) & (kLocalMemoryWords - 1);
          if (at + 14 > kLocalMemoryWords) {
            pixels(column, column + 7);
            continue;
          }
          const std::uint32_t* run = memory + at;
          const __m128i low = _mm_unpacklo_epi64(Piece(run), Piece(run + 4));
          const __m128i high = _mm_unpacklo_epi64(Piece(run + 8), Piece(run + 12));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + column), _mm_or_si128(low, top));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + column + 4), _mm_or_si128(high, top));
        }
      }
      pixels(column, last);
      break;
    }
    case PSMCT16:
    case PSMCT16S: {
      const auto* halves = reinterpret_cast<const std::uint16_t*>(memory);
      int column = first;
      if (runs) {
        // Columns before the first whole run are read as halves, and made colours with the rest below.
        const int aligned = std::min(first + ((16 - (columns.x[static_cast<std::size_t>(first)] & 15)) & 15), last + 1);
        for (; column < aligned; ++column) {
          out[column] = halves[(base + pages[column] + offsets[places[column]]) & (kLocalMemoryBytes / 2 - 1)];
        }
        const __m128i half = _mm_set1_epi32(0xFFFF);
        for (; column + 15 <= last; column += 16) {
          const std::uint32_t at = (base + pages[column] + offsets[places[column]]) & (kLocalMemoryBytes / 2 - 1);
          if (at + 28 > kLocalMemoryBytes / 2) {
            for (int k = 0; k < 16; ++k) {
              out[column + k] = halves[(at + kRun16Offsets[k]) & (kLocalMemoryBytes / 2 - 1)];
            }
            continue;
          }
          const std::uint16_t* run = halves + at;
          // Lane k of `low` holds columns k and k + 8 in its halves, k of 0 … 3; `high` the same for k of 4 … 7.
          const __m128i low = _mm_unpacklo_epi64(Piece(run), Piece(run + 8));
          const __m128i high = _mm_unpacklo_epi64(Piece(run + 16), Piece(run + 24));
          // Stored as halves: made colours with the rest below.
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + column), _mm_and_si128(low, half));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + column + 4), _mm_and_si128(high, half));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + column + 8), _mm_srli_epi32(low, 16));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + column + 12), _mm_srli_epi32(high, 16));
        }
      }
      for (; column <= last; ++column) {
        out[column] = halves[(base + pages[column] + offsets[places[column]]) & (kLocalMemoryBytes / 2 - 1)];
      }
      // The halves read are made colours four at a time.
      column = first;
      for (; column + 4 <= last + 1; column += 4) {
        auto* at = reinterpret_cast<__m128i*>(out + column);
        _mm_storeu_si128(at, _mm_or_si128(Colours16(_mm_loadu_si128(at)), top));
      }
      for (; column <= last; ++column) out[column] = c.Colour(out[column]) | opaque;
      break;
    }
    default:
      for (int column = first; column <= last; ++column) {
        const std::uint32_t raw = gsReadElement(memory, *c.layout, base + pages[column] + offsets[places[column]]);
        out[column] = c.Colour(raw) | opaque;
      }
  }
  return first == 0 && last == width - 1;
}

// ReadRow for a circuit whose columns may be spread (Columns::spread): its buffer columns `run` (BufferRun) are read
// a run at a time into `scratch` (as wide as the picture), and each picture column takes its own from them.
bool ReadCircuitRow(const std::uint32_t* memory, const Circuit& c, const Columns& columns, const Columns& run,
                    bool rowHas, const GS_RowIndex& index, std::uint32_t fill, bool opaqueColours,
                    std::uint32_t* scratch, std::uint32_t* out) {
  if (!rowHas || run.first > run.last) {
    return ReadRow(memory, c, columns, rowHas, index, fill, opaqueColours, out);
  }
  const int width = static_cast<int>(columns.x.size());
  const std::uint32_t opaque = opaqueColours ? 0xFF000000u : 0;
  ReadRow(memory, c, run, true, index, 0, opaqueColours, scratch);
  std::fill(out, out + columns.first, fill | opaque);
  std::fill(out + columns.last + 1, out + width, fill | opaque);
  const int* x = columns.x.data();
  const int x0 = x[columns.first];
  for (int column = columns.first; column <= columns.last; ++column) out[column] = scratch[x[column] - x0];
  return columns.first == 0 && columns.last == width - 1;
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

// Merge of a row where circuit 1 blends by its own alpha (MMOD 0), four pixels at a time: circuit 1 shows in columns
// from … to (none when from > to), and its colours elsewhere weigh nothing; with EN1 off there they give no alpha
// either. Each pixel's alpha, min(2 × A, 255), weighs its four channels as MixRow's fixed one does.
void MixRowOwnAlpha(const GS_PMODE& pmode, const std::uint32_t* first, const std::uint32_t* second, int from, int to,
                    int width, std::uint32_t* out) {
  const __m128i reciprocal = _mm_set1_epi16(static_cast<short>(0x8081));
  const __m128i zero = _mm_setzero_si128(), most = _mm_set1_epi32(255), full = _mm_set1_epi16(255);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i before = _mm_set1_epi32(from - 1), after = _mm_set1_epi32(to + 1);
  const bool en1 = pmode.EN1;
  auto mix = [&](__m128i a, __m128i b, __m128i weight1) {
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, weight1), _mm_mullo_epi16(b, _mm_sub_epi16(full, weight1)));
    return _mm_srli_epi16(_mm_mulhi_epu16(sum, reciprocal), 7);
  };
  int column = 0;
  for (; column + 4 <= width; column += 4) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + column));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + column));
    const __m128i columns = _mm_add_epi32(_mm_set1_epi32(column), _mm_setr_epi32(0, 1, 2, 3));
    const __m128i has = _mm_and_si128(_mm_cmpgt_epi32(columns, before), _mm_cmplt_epi32(columns, after));
    // 2 × A is at most 510: the 16-bit minimum of the lanes' low halves is the lanes' minimum.
    __m128i alpha = _mm_min_epi16(_mm_slli_epi32(_mm_srli_epi32(a, 24), 1), most);
    if (!en1) alpha = _mm_and_si128(alpha, has);
    a = _mm_and_si128(a, has);
    // Each pixel's alpha in the four 16-bit lanes of its channels: pixels 0 and 1, then 2 and 3.
    const __m128i pairs = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const __m128i low = mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi32(pairs, pairs));
    const __m128i high = mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi32(pairs, pairs));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + column), _mm_or_si128(_mm_packus_epi16(low, high), opaque));
  }
  for (; column < width; ++column)
    out[column] = Merge(pmode, column >= from && column <= to, first[column], second[column]);
}

}  // namespace

void gsComposeDisplay(const GS_State& gs, Picture& picture, bool pal) {
  gsFlushDrawing();
  picture.width = 640;
  picture.height = pal ? 512 : 448;
  GS_Census::Refresh(picture.width, picture.height);
  // Every pixel is written below.
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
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
    Columns columns1, columns2;
    Columns run1, run2;  // BufferRun of each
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
         {},
         {},
         &picture,
         0,
         false,
         nullptr};
  rows.sameReads = one.enabled && two.enabled && one.layout == two.layout && rows.columns1.x == rows.columns2.x;
  rows.run1 = BufferRun(one, rows.columns1);
  rows.run2 = BufferRun(two, rows.columns2);
  constexpr int kBands = 16;
  rows.rowsPerBand = (picture.height + kBands - 1) / kBands;
  // Allocated here: the drawing threads allocate nothing (the allocator may serve one thread only).
  std::vector<std::uint32_t> colours(static_cast<std::size_t>(kBands) * 3 * picture.width);
  rows.colours = colours.data();
  GS_BandWorkers::Instance().Run(
      kBands,
      [](void* context, int band) {
        const Rows& r = *static_cast<const Rows*>(context);
        const int width = r.picture->width;
        const int last = std::min((band + 1) * r.rowsPerBand, r.picture->height);
        std::uint32_t* first = r.colours + static_cast<std::size_t>(band) * 3 * width;
        std::uint32_t* second = first + width;
        // The buffer columns of a spread circuit's row (no more of them than the picture's columns).
        std::uint32_t* scratch = second + width;
        // The buffer row circuit 2 read for the picture row before, when it showed in every column: circuit 1 often
        // shows the same one next (the two circuits a line apart).
        bool lastAll2 = false;
        GS_RowIndex last2;
        // With a fixed alpha of 0 for circuit 1, or circuit 1 unused, circuit 2 (or the background) shows as it is.
        const bool onlyTwo = r.pmode.MMOD && (!r.pmode.EN1 || r.pmode.ALP == 0);
        for (int row = band * r.rowsPerBand; row < last; ++row) {
          GS_RowIndex index1, index2;
          const bool rowHas1 = BufferRow(*r.one, row, index1);
          const bool rowHas2 = BufferRow(r.pmode.SLBG ? Circuit{} : *r.two, row, index2);
          std::uint32_t* out = r.picture->pixels.data() + static_cast<std::size_t>(row) * width;
          if (onlyTwo) {
            ReadCircuitRow(r.memory, *r.two, r.columns2, r.run2, rowHas2, index2, r.background, true, scratch, out);
            continue;
          }
          if (r.sameReads && rowHas1 && lastAll2 && SameRow(index1, last2)) {
            std::swap(first, second);
          } else {
            ReadCircuitRow(r.memory, *r.one, r.columns1, r.run1, rowHas1, index1, 0, false, scratch, first);
          }
          lastAll2 = ReadCircuitRow(r.memory, *r.two, r.columns2, r.run2, rowHas2, index2, r.background, false, scratch,
                                    second);
          last2 = index2;
          // A fixed alpha: circuit 1 reads 0 where it shows nothing, as Merge takes it.
          if (r.pmode.MMOD) {
            MixRow(first, second, static_cast<int>(r.pmode.ALP), width, out);
            continue;
          }
          // Circuit 1 shows in the run of columns its area covers, on the rows it covers.
          const int from = rowHas1 ? r.columns1.first : 0, to = rowHas1 ? r.columns1.last : -1;
          MixRowOwnAlpha(r.pmode, first, second, from, to, width, out);
        }
      },
      &rows);
}

}  // namespace platform::gs
