// The rain's shader ("RainShader", shader group 7): the VU1 rain program draws every drop of one brush once
// for each pending patch as a streak from the patch's start position to its end position of the frame. Its
// one context source is g_rainShaderSource over g_rainContext, the EE's shadow of the 62-quadword context:
// the two fields' register set-ups, both fields' model-to-clip matrices times the offset of the cell being
// drawn, the pending patch count with the fade distance and alpha, the colour and two quadwords a patch.
// Patches go in batches of at most 23, each batch with its own context load.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Shader.h"

#include <cstdint>

class gxMicrocodeClient;
struct gxPrimitiveVertex;

// The shadow of the rain's context: words 56 to 63 are the ones the rain keeps (the rest is built at each
// load).
struct gmRainContext {
  std::uint32_t head[56];
  // Patches pending in the current batch (0 after every context load).
  std::int32_t pendingCount;
  float fadeDistance;
  // On the 0 to 128 scale.
  float alpha;
  std::uint32_t unused;
  // Red, green, blue, alpha, each 0 to 1.
  float colour[4];
  std::uint32_t tail[62 * 4 - 64];
};
static_assert(sizeof(gmRainContext) == 62 * 16);

extern const char* const gmShaderName_Rain;
extern gmRainContext g_rainContext;
extern gxShaderContextSource<gmRainContext> g_rainShaderSource;
// The start and end positions of the batch being drawn.
extern const mlVector4D* g_model_to_world_first;
extern const mlVector4D* g_model_to_world_last;

class gmShader_Rain : public gxShader {
 public:
  static constexpr int kContextSize = 62;
  static constexpr int kMaximumPatches = 23;

  gmShader_Rain();
  ~gmShader_Rain() override;

  // Builds the context of the pending patches (16 + 2 quadwords a patch); the pending count is 0 afterwards.
  void LoadContext() override;

  // A permanent line client of `count` drops: one strip of all of them, positions only.
  static gxMicrocodeClient* CreateRainPatch(const gxPrimitiveVertex* vertices, unsigned short count);
  // Draws `brush` once per patch, `count` patches from the two position arrays, in batches of at most 23.
  static void RenderRainPatches(unsigned int shaderBlock, int mode, int count, const mlVector4D* first,
                                const mlVector4D* last, gxMicrocodeClient* brush, float fadeDistance, float alpha,
                                const gxColor& colour);

  // The corner of the cell being drawn (the offset matrix's translation).
  static mlVector3D s_offset;
  // Camera 2's model-to-clip matrix, recomputed at each load.
  static mlMatrix4x4 s_modelToClipViaCamera2;
};
