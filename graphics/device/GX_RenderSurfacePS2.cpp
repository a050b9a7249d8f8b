/*
 * Ties a render surface to GS memory in steps: a texture header without pixel storage, a range in
 * the partition, then a slot joining the two. MakeSlot reads the surface's memory range, so the
 * allocation must come first. The remaining functions edit state in place: the Z bits of a render
 * environment and the surface's device viewport.
 */
#include "graphics/device/GX_RenderSurfacePS2.h"

#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_GSRenderEnvironment.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_TextureFormatPS2.h"
#include "graphics/device/GX_TexturePS2.h"

namespace {

constexpr int kSurfaceBlockBytes = 256;
constexpr std::uint64_t kZbufZMSK = 1ull << 32;
constexpr std::uint64_t kTestZTE = 1ull << 16;
constexpr std::uint64_t kTestZTSTMask = 3ull << 17;
constexpr std::uint64_t kTestZTSTAlways = 1ull << 17;
constexpr std::uint64_t kTestZTSTGEqual = 2ull << 17;

}  // namespace

gxTexturePS2* gxRenderSurfacePS2_MakeTextureView(int width, int height, int depth) {
  // The switch is global, so it is off just around the constructor; afterwards it is true whatever
  // it was before.
  g_gxPS2_enableTextureSystemMemoryAllocation = false;
  auto* view = new gxTexturePS2(width, height, depth);
  g_gxPS2_enableTextureSystemMemoryAllocation = true;
  view->SetOption(gxTexture::TextureOptionSurface, true);
  return view;
}

void gxRenderSurfacePS2_Allocate(gxRenderSurface* surface, int bytes, unsigned int flags) {
  gxVideoObjectAllocationContext context = gxRenderSurface::GetAllocationContext();
  context.flags |= flags;
  if (surface->GetPartition()) {
    surface->Allocate(bytes, context);
  } else {
    // Outside any partition (no device): the range starts at 0.
    surface->SetMemoryRange({0, bytes});
  }
}

gxGSMemSlot* gxRenderSurfacePS2_MakeSlot(gxTexturePS2* view, const gxRenderSurface* surface, int bufferWidth) {
  gxTextureNative_Playstation2_ImageData* image = view->ImageData(0);
  auto* slot = new gxGSMemSlot;
  slot->image = image;
  slot->format = static_cast<std::uint16_t>(image->textureFormat == gxPSMCT16 ? gxPSMCT16S : image->textureFormat);
  // Bytes to 256-byte blocks: a range starting at 8192 gives block 32. The division truncates, so
  // the start must be a multiple of 256.
  slot->blockAddress = static_cast<std::uint16_t>(surface->GetMemoryRange().start / kSurfaceBlockBytes);
  image->AddedToGSMem(slot);
  if (bufferWidth > 0) image->bufferWidth = bufferWidth;
  return slot;
}

void gxRenderSurfacePS2_PatchDepthTest(gxGSRenderEnvironment* env, bool hasDepth) {
  std::uint64_t& zbuf = env->context[0][gxGSRenderEnvironment::kZbuf].value;
  std::uint64_t& test = env->context[0][gxGSRenderEnvironment::kTest].value;
  if (hasDepth) {
    zbuf &= ~kZbufZMSK;
    // The old ZTST bits are cleared first: ALWAYS (1) ORed with GEQUAL (2) would give 3, which is
    // GREATER.
    test = (test & ~kTestZTSTMask) | kTestZTE | kTestZTSTGEqual;
  } else {
    zbuf |= kZbufZMSK;
    // The test stays enabled but passes each pixel; ZMSK is what stops the depth writes.
    test = (test & ~kTestZTSTMask) | kTestZTE | kTestZTSTAlways;
  }
}

void gxRenderSurfacePS2_FillViewport(gxRenderSurface* surface, unsigned int colour, bool depthRange) {
  // Starts from the current viewport so that its depth limits survive when depthRange is false.
  gxDeviceViewport viewport = surface->GetDeviceViewport();
  viewport.x = viewport.y = 0;
  viewport.width = surface->GetWidth();
  viewport.height = surface->GetHeight();
  viewport.background = colour;
  viewport.passThrough = 0;
  if (depthRange) viewport.minDepth = viewport.maxDepth = 0.0f;
  surface->SetDeviceViewport(viewport);
}
