// The steps the console's three surface kinds share: the texture view over the surface's GS memory, the
// page-aligned allocation, the GS memory slot of the view, and the depth test patched into a render
// environment for the depth buffer in use.
#pragma once

class gxGSMemSlot;
class gxRenderSurface;
class gxTexturePS2;
struct gxGSRenderEnvironment;

// A texture header with no pixel data of its own, marked as a surface's image.
gxTexturePS2* gxRenderSurfacePS2_MakeTextureView(int width, int height, int depth);
// `bytes` of the current partition, placed by the current allocation context plus `flags`.
void gxRenderSurfacePS2_Allocate(gxRenderSurface* surface, int bytes, unsigned int flags);
// The slot of the view's first level at the surface's first block (16-bit colour as PSMCT16S); the level is
// resident there. With a buffer width, the level reads rows of that many pixels.
gxGSMemSlot* gxRenderSurfacePS2_MakeSlot(gxTexturePS2* view, const gxRenderSurface* surface, int bufferWidth);
// Context 1's depth: tested (GEQUAL) and written with a depth buffer, else neither (ALWAYS, ZMSK).
void gxRenderSurfacePS2_PatchDepthTest(gxGSRenderEnvironment* env, bool hasDepth);
// Viewport x = y = 0, the surface's size, the colour word, 0, depth range 0 to 0.
void gxRenderSurfacePS2_FillViewport(gxRenderSurface* surface, unsigned int colour, bool depthRange);
