/*
 * Copies the buffer named by the FRAME register of context 0 out of GS memory, converts its pixels
 * and writes them as a Targa image. Saving a surface runs down through the transfer to memory, the
 * pixel array read and StoreImage, which performs one GS transfer per chunk of rows. The raw data
 * keeps the GS pixel layout, and the PSM returned by the read tells the later steps how to
 * interpret it. The video switches choose which rows reach the converted image. With a supersample
 * capture enabled, the converted image goes to the capture instead of being freed here.
 */
#include "graphics/device/GX_PS2SurfaceReadBack.h"

#include "graphics/device/GX_GSRenderEnvironment.h"
#include "graphics/device/GX_PS2ScreenCaptureSupersampling.h"
#include "graphics/device/GX_RenderSurface.h"
#include "platform/ee/EE_Cache.h"
#include "platform/ee/EE_Registers.h"
#include "platform/gs/GS_Graph.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/host/HOST_Captures.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kReadBackPSMCT32 = 0x00;
constexpr int kReadBackPSMCT24 = 0x01;
constexpr int kReadBackPSMCT16 = 0x02;
constexpr int kReadBackPSMCT16S = 0x0A;
constexpr int kReadBackPSMZ32 = 0x30;
constexpr int kReadBackPSMZ24 = 0x31;
constexpr int kReadBackPSMZ16 = 0x32;
constexpr int kReadBackPSMZ16S = 0x3A;
// A transfer reads at most about this many bytes.
constexpr int kReadBackChunkBytes = 1000000;
// 64 rows make one page of a 16-bit format or two pages of a 32-bit one, so a chunk of this many
// rows ends on a page boundary in both.
constexpr int kReadBackPageRows = 64;
// The unit in which BITBLTBUF counts its buffer base.
constexpr int kReadBackBlockBytes = 256;

constexpr std::uint32_t kReadBackGIF_FIFO = 0x10006000;
constexpr std::uint64_t kReadBackGS_BITBLTBUF = 0x50;
constexpr std::uint64_t kReadBackGS_TRXPOS = 0x51;
constexpr std::uint64_t kReadBackGS_TRXREG = 0x52;
constexpr std::uint64_t kReadBackGS_TRXDIR = 0x53;
constexpr std::uint64_t kReadBackGifAD = 0xE;

bool IsDepthFormat32(int psm) {
  return psm == kReadBackPSMZ32 || psm == kReadBackPSMZ24;
}

// The 24-bit and the 32-bit-wide depth formats are read as PSMCT32, so each pixel arrives as a
// whole word. The other formats are transferred as they are.
int TransferFormat(int psm) {
  return psm == kReadBackPSMCT24 || IsDepthFormat32(psm) ? kReadBackPSMCT32 : psm;
}

// Sizes follow the transfer, not the stored depth: the 24-bit formats count 4 bytes because they
// are read as PSMCT32. A format not named here counts as 2 bytes.
int BytesPerPixel(int psm) {
  return psm == kReadBackPSMCT32 || psm == kReadBackPSMCT24 || IsDepthFormat32(psm) ? 4 : 2;
}

std::uint32_t SwapRedBlue(std::uint32_t v) {
  return (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
}

// The local-to-host transfer of w x r pixels at (0, 0) of the buffer at block `bp` (the libgraph store
// image set-up and run, through the GIF FIFO and the synthesiser's read-back).
void StoreImage(void* destination, int bp, int fbw, int psm, int width, int rows, int bytes) {
  // A GIF tag for four A+D writes, then a data and address pair for each register. TRXDIR comes
  // last because writing it starts the transfer with the values set before it; 1 selects local to
  // host.
  const std::uint64_t packet[] = {
      4 | (1ull << 15) | (1ull << 60),
      kReadBackGifAD,
      static_cast<std::uint64_t>(bp) | static_cast<std::uint64_t>(fbw) << 16 | static_cast<std::uint64_t>(psm) << 24,
      kReadBackGS_BITBLTBUF,
      0,
      kReadBackGS_TRXPOS,
      static_cast<std::uint64_t>(width) | static_cast<std::uint64_t>(rows) << 32,
      kReadBackGS_TRXREG,
      1,
      kReadBackGS_TRXDIR,
  };
  for (std::size_t i = 0; i < sizeof packet / sizeof packet[0]; ++i) {
    // Each quadword goes to the FIFO as two halves, the low one at offset 0 and the high one at
    // offset 8.
    platform::ee::Write64(kReadBackGIF_FIFO + static_cast<std::uint32_t>(i % 2) * 8, packet[i]);
  }
  const std::size_t total = static_cast<std::size_t>(width) * rows * bytes;
  const std::uint32_t quadwords = static_cast<std::uint32_t>((total + 15) / 16);
  // The GS delivers whole quadwords, so the data lands in a rounded-up buffer first and just the
  // pixel bytes are copied on. 20 bytes of pixels need 2 quadwords, but the destination receives
  // 20 bytes.
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(quadwords) * 16);
  platform::gs::ReadTransfer(buffer.data(), quadwords);
  std::memcpy(destination, buffer.data(), total);
}

}  // namespace

bool g_ps2SaveVideoCapture = false;
bool g_ps2SaveVideoOddField = false;

// Splits the rows evenly over the chunks the byte total calls for, then rounds the chunk height up
// to whole pages. 640 x 448 at 4 bytes is 1146880 bytes, so 2 chunks of 224 rows, rounded up to
// 256: the result is 256 and 192. The last entry takes what is left, and an empty surface gives an
// empty list.
std::vector<int> gxPS2Internal_GetReadBackChunkRows(int width, int height, int bytesPerPixel) {
  std::vector<int> rows;
  if (height < 1 || width < 1) return rows;
  // Computed in 64 bits so that the product of the three factors does not overflow an int.
  const long long total = static_cast<long long>(width) * height * bytesPerPixel;
  const int chunks = static_cast<int>(total / kReadBackChunkBytes) + 1;
  const int perChunk = (height / chunks + kReadBackPageRows - 1) / kReadBackPageRows * kReadBackPageRows;
  for (int done = 0; done < height; done += perChunk) rows.push_back(std::min(perChunk, height - done));
  return rows;
}

int gxPS2Internal_GetRenderSurfacePixelArray(const gxGSRenderEnvironment& environment, void* destination, int width,
                                             int height) {
  const std::uint64_t frame = environment.context[0][gxGSRenderEnvironment::kFrame].value;
  // The fields of FRAME: the buffer base in pages, the buffer width in units of 64 pixels, and the
  // pixel format.
  const int fbp = static_cast<int>(frame & 0x1FF);
  const int fbw = static_cast<int>((frame >> 16) & 0x3F);
  const int psm = static_cast<int>((frame >> 24) & 0x3F);
  if (height < 1) return psm;
  const int transfer = TransferFormat(psm);
  const int bytes = BytesPerPixel(psm);
  // FRAME counts its base in pages of 8192 bytes while the transfer counts in blocks of 256 bytes,
  // hence 32 blocks to a page.
  int bp = fbp * 32;
  auto* dst = static_cast<std::uint8_t*>(destination);
  for (int rows : gxPS2Internal_GetReadBackChunkRows(width, height, bytes)) {
    FlushCache(0);
    StoreImage(dst, bp, fbw, transfer, width, rows, bytes);
    sceGsSyncPath(0, 0);
    const long long chunkBytes = static_cast<long long>(width) * rows * bytes;
    // A chunk of 640 x 256 pixels at 4 bytes is 655360 bytes, which moves the base on by 2560
    // blocks. Stepping by the byte count relies on the width filling the buffer width and on
    // chunks that end on a page boundary.
    bp += static_cast<int>(chunkBytes / kReadBackBlockBytes);
    // Chunks before the last have a multiple of 64 rows, so their size is already a multiple of 16
    // and the rows lie in memory without gaps.
    dst += chunkBytes & ~15LL;
  }
  return psm;
}

// The GS keeps red in the low bits, so red and blue change places for the 32-bit formats:
// 0x80112233 becomes 0x80332211.
std::uint32_t gxPS2Internal_ConvertPixel(int psm, std::uint32_t v) {
  switch (psm) {
    case kReadBackPSMZ32:
    case kReadBackPSMZ24:
    case kReadBackPSMCT32:
    case kReadBackPSMCT24:
      return SwapRedBlue(v);
    case kReadBackPSMZ16S:
    case kReadBackPSMZ16:
      // A 16-bit depth is spread over two channels, the high byte in green and the low byte in
      // red: 0x1234 becomes 0x00341200.
      return (v & 0xFF00u) | ((v & 0xFFu) << 16);
    case kReadBackPSMCT16S:
    case kReadBackPSMCT16:
      // Each 5-bit channel moves to the top of its byte and the low three bits stay 0, so full red
      // is 0xF8. The single alpha bit becomes 0 or 0xFF: 0x801F gives 0xFFF80000.
      return ((v >> 10) & 0x1Fu) << 3 | ((v >> 5) & 0x1Fu) << 11 | (v & 0x1Fu) << 19 |
             ((v & 0x8000u) ? 0xFF000000u : 0u);
    default:
      return 0;
  }
}

int gxPS2Internal_TransferRenderSurfaceToMemory(int w, int h, const gxGSRenderEnvironment& environment,
                                                std::uint32_t* raw, std::uint32_t* out) {
  // The read covers whole 64-row pages, so raw must have room for the padded height even though
  // only h rows are converted.
  const int padded = (h + kReadBackPageRows - 1) / kReadBackPageRows * kReadBackPageRows;
  const int psm = gxPS2Internal_GetRenderSurfacePixelArray(environment, raw, w, padded);
  if (out == nullptr) return psm;
  const bool video = g_ps2SaveVideoCapture;
  const int step = video ? 2 : 1;
  const bool wide = BytesPerPixel(psm) == 4;
  const auto* half = reinterpret_cast<const std::uint16_t*>(raw);
  // Video capture converts one field, starting at row 0 or row 1 and taking every second row.
  for (int y = video && g_ps2SaveVideoOddField ? 1 : 0; y < h; y += step) {
    // The rows of a field are packed together, so rows 6 and 7 both map to image row 3 in their
    // own field.
    const int imageRow = video ? y / 2 : y;
    for (int x = 0; x < w; ++x) {
      const std::size_t at = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w;
      // 16-bit pixels lie two to a word, so they are indexed through the half-word view with the
      // same pixel number.
      const std::uint32_t value = wide ? raw[at] : half[at];
      int column = x;
      int row = imageRow;
      if (IsDepthFormat32(psm)) {
        // The depth formats' pages are arranged differently from PSMCT32, which the transfer used.
        column = x ^ 32;
        // Flipping these bits swaps the halves of each 64 x 32 page in both directions: the value
        // read at column 5, row 3 belongs at column 37, row 19.
        row = imageRow ^ 16;
      } else if (psm != kReadBackPSMCT32 && psm != kReadBackPSMCT24 && psm != kReadBackPSMZ16 && psm != kReadBackPSMZ16S && psm != kReadBackPSMCT16 &&
                 psm != kReadBackPSMCT16S) {
        continue;
      }
      // Rows are stored bottom-up, so image row 0 goes to the last row of out.
      const int destinationRow = h - row - 1;
      // The swap can lead outside a surface that does not fill whole pages: with a height of 40,
      // row 32 maps to 48 and is dropped.
      if (destinationRow < 0 || destinationRow >= h || column < 0 || column >= w) continue;
      out[static_cast<std::size_t>(destinationRow) * w + column] = gxPS2Internal_ConvertPixel(psm, value);
    }
  }
  return psm;
}

int gxPS2Internal_TransferRenderSurfaceToMemory(const gxRenderSurface& surface,
                                                const gxGSRenderEnvironment& environment, std::uint32_t* raw,
                                                std::uint32_t* out) {
  return gxPS2Internal_TransferRenderSurfaceToMemory(surface.GetWidth(), surface.GetHeight(), environment, raw, out);
}

void gxPS2Internal_SavePixelArrayToTargaFile(std::FILE* file, int width, int height, const std::uint32_t* pixels) {
  std::uint8_t header[gxTargaFormat::kHeaderBytes] = {};
  header[gxTargaFormat::kImageTypeOffset] = gxTargaFormat::kImageTypeTrueColour;
  // Targa stores sizes low byte first, so a width of 640 is written as 0x80, 0x02.
  header[gxTargaFormat::kWidthOffset] = static_cast<std::uint8_t>(width & 0xFF);
  header[gxTargaFormat::kWidthOffset + 1] = static_cast<std::uint8_t>((width >> 8) & 0xFF);
  header[gxTargaFormat::kHeightOffset] = static_cast<std::uint8_t>(height & 0xFF);
  header[gxTargaFormat::kHeightOffset + 1] = static_cast<std::uint8_t>((height >> 8) & 0xFF);
  header[gxTargaFormat::kPixelDepthOffset] = gxTargaFormat::kPixelDepth;
  header[gxTargaFormat::kDescriptorOffset] = gxTargaFormat::kDescriptorAlphaBottomLeft;
  if (file == nullptr) return;
  std::fwrite(header, 1, sizeof header, file);
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(std::max(height, 0));
  std::vector<std::uint8_t> bytes(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = pixels[i];
    // Splitting the word by shifts fixes the byte order in the file whatever the byte order of the
    // machine.
    bytes[4 * i] = static_cast<std::uint8_t>(p);
    bytes[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
    bytes[4 * i + 2] = static_cast<std::uint8_t>(p >> 16);
    bytes[4 * i + 3] = static_cast<std::uint8_t>(p >> 24);
  }
  std::fwrite(bytes.data(), 1, bytes.size(), file);
}

void gxPS2Internal_SaveRenderSurfaceToDisk(int w, int h, const gxGSRenderEnvironment& environment,
                                           const char* fileName) {
  using Capture = gxPS2ScreenCaptureSupersampling;
  std::FILE* file = nullptr;
  // During a capture only the first image gets a file. The read-back below runs even without one.
  if (!Capture::g_captureEnabled || Capture::g_imageCount == 0) file = platform::host::OpenCaptureFile(fileName);
  const int padded = (h + kReadBackPageRows - 1) / kReadBackPageRows * kReadBackPageRows;
  const std::size_t words = static_cast<std::size_t>(w) * static_cast<std::size_t>(std::max(padded, 0));
  auto* raw = new std::uint32_t[words];
  // Cleared to zero because the conversion can leave pixels unwritten: video capture fills only
  // about half of the rows.
  auto* converted = new std::uint32_t[words]();
  gxPS2Internal_TransferRenderSurfaceToMemory(w, h, environment, raw, converted);
  if (file != nullptr) gxPS2Internal_SavePixelArrayToTargaFile(file, w, h, converted);
  delete[] raw;
  if (Capture::g_captureEnabled) {
    // The array is handed over here and must not be deleted afterwards, so the file is written
    // before this step.
    Capture::AddImage(converted, w, h);
  } else {
    delete[] converted;
  }
  if (file != nullptr) std::fclose(file);
}

void gxPS2Internal_SaveRenderSurfaceToDisk(const gxRenderSurface& surface, const gxGSRenderEnvironment& environment,
                                           const char* fileName) {
  gxPS2Internal_SaveRenderSurfaceToDisk(surface.GetWidth(), surface.GetHeight(), environment, fileName);
}
