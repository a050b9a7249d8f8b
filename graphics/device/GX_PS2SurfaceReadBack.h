// Reading render surfaces back from GS memory: the chunked local-to-host transfer, the conversion of the
// GS pixel formats to 0xAARRGGBB rows stored bottom-up, and saving a surface as a Targa file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

struct gxGSRenderEnvironment;
class gxRenderSurface;

// Targa header: 18 bytes, uncompressed true colour, 32 bits, 8 alpha bits, origin at the bottom left.
namespace gxTargaFormat {
constexpr int kHeaderBytes = 18;
constexpr int kImageTypeOffset = 2;
constexpr int kWidthOffset = 12;
constexpr int kHeightOffset = 14;
constexpr int kPixelDepthOffset = 16;
constexpr int kDescriptorOffset = 17;
constexpr std::uint8_t kImageTypeTrueColour = 2;
constexpr std::uint8_t kPixelDepth = 32;
constexpr std::uint8_t kDescriptorAlphaBottomLeft = 8;
}  // namespace gxTargaFormat

// Rows of each transfer of a surface of w x h pixels of `bytes` each: no chunk above about a million bytes,
// chunk heights in whole 64-row pages.
std::vector<int> gxPS2Internal_GetReadBackChunkRows(int width, int height, int bytesPerPixel);

// Reads w x h pixels of the FRAME register's buffer into dst; returns the surface's PSM.
int gxPS2Internal_GetRenderSurfacePixelArray(const gxGSRenderEnvironment& environment, void* destination, int width,
                                             int height);
// One GS pixel (32-bit, or 16-bit in the low half) of a PSM as 0xAARRGGBB; formats without a conversion give 0.
std::uint32_t gxPS2Internal_ConvertPixel(int psm, std::uint32_t value);
// raw: width x (height rounded up to 64) words read from the surface; out (may be null): width x height
// converted words, bottom row first. Returns the PSM.
int gxPS2Internal_TransferRenderSurfaceToMemory(int width, int height, const gxGSRenderEnvironment& environment,
                                                std::uint32_t* raw, std::uint32_t* out);
int gxPS2Internal_TransferRenderSurfaceToMemory(const gxRenderSurface& surface,
                                                const gxGSRenderEnvironment& environment, std::uint32_t* raw,
                                                std::uint32_t* out);
// The 18-byte header, then the pixels as stored (little-endian words: blue, green, red, alpha).
void gxPS2Internal_SavePixelArrayToTargaFile(std::FILE* file, int width, int height, const std::uint32_t* pixels);
// Reads the surface back and writes it to `fileName` in the host capture folder (plain names only); while a
// supersample capture runs, the image is kept for it instead (only its first image opens a file).
void gxPS2Internal_SaveRenderSurfaceToDisk(int width, int height, const gxGSRenderEnvironment& environment,
                                           const char* fileName);
void gxPS2Internal_SaveRenderSurfaceToDisk(const gxRenderSurface& surface, const gxGSRenderEnvironment& environment,
                                           const char* fileName);

// Video capture: every second row (the odd ones with the odd-field switch).
extern bool g_ps2SaveVideoCapture;
extern bool g_ps2SaveVideoOddField;
