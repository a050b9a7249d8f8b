/*
 * Draws one brush over many rain patches, with a context upload for each batch. RenderRainPatches
 * leaves the batch's settings in the shared shadow and points two globals at its positions; the
 * flush then leads to LoadContext, which packs them and clears the pending count. This state is
 * static or global, so draws must not overlap. s_offset is not a parameter and must hold the
 * cell's corner before the draw.
 */
#include "game/render/shaders/GM_Shader_Rain.h"

#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_PS2DualFieldBlocks.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_ShaderManager.h"
#include "platform/vu/VU_ShaderContextFormat.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gmShaderRainImpl {

namespace rc = platform::vu::context::game;

// The identity with the translation `offset`.
mlMatrix4x4 OffsetMatrix(const mlVector3D& offset) {
  mlMatrix4x4 m = mlMatrix4x4Identity;
  m.row3 = mlVector4D(offset.x, offset.y, offset.z, 1.0f);
  return m;
}

}  // namespace gmShaderRainImpl

const char* const gmShaderName_Rain = "RainShader";
gmRainContext g_rainContext = {};
gxShaderContextSource<gmRainContext> g_rainShaderSource(&g_rainContext);
const mlVector4D* g_model_to_world_first = nullptr;
const mlVector4D* g_model_to_world_last = nullptr;
mlVector3D gmShader_Rain::s_offset(0.0f, 0.0f, 0.0f);
mlMatrix4x4 gmShader_Rain::s_modelToClipViaCamera2 = mlMatrix4x4Identity;

gmShader_Rain::gmShader_Rain() {
  SetName(gmShaderName_Rain);
  SetContextSize(kContextSize);
  AddContextSource(&g_rainShaderSource);
}

gmShader_Rain::~gmShader_Rain() = default;

void gmShader_Rain::LoadContext() {
  using namespace gmShaderRainImpl;
  gmRainContext& shadow = *g_rainShaderSource.GetData();
  // This count sets both the packet size and the number of patches copied, so the clamp keeps them
  // within the 62 quadwords.
  const int pending = std::clamp(shadow.pendingCount, 0, kMaximumPatches);
  LoadClipContext();
  // Must come before g_modelToDeviceClipSpace is read below.
  gxPS2Internal_UpdateModelToDeviceClipSpaceIfNecessary();
  mlMatrixMultiply(s_modelToClipViaCamera2, g_ps2ProjectionMatrices.camera2ViewToClip, g_model2ToCamera2);
  const mlMatrix4x4 offset = OffsetMatrix(s_offset);
  // Leaves out two quadwords for each unused patch: 4 patches give 62 - 2 x 19 = 24, the 16 fixed
  // ones plus 8.
  const int quadwords = kContextSize - 2 * (kMaximumPatches - pending);
  auto* context = static_cast<float*>(gxPS2Internal_SetupContextTransferPacket(quadwords * 16, GetContextSlot()));
  gxPS2Internal_WriteFieldRegisterBlocks(context, rc::kRainFirstBlock, rc::kRainSecondBlock, false);
  mlMatrix4x4 second;
  // The offset is applied first, moving the drops to their cell before the projection; the other
  // field's matrix is built the same way.
  mlMatrixMultiply(second, s_modelToClipViaCamera2, offset);
  std::memcpy(context + 4 * rc::kRainSecondModelToClip, &second, sizeof second);
  mlMatrix4x4 first;
  mlMatrixMultiply(first, g_modelToDeviceClipSpace, offset);
  std::memcpy(context + 4 * rc::kRainModelToClip, &first, sizeof first);
  float* parameters = context + 4 * rc::kRainParameters;
  parameters[0] = static_cast<float>(pending);
  parameters[1] = shadow.fadeDistance;
  parameters[2] = shadow.alpha;
  parameters[3] = 0.0f;
  float* colour = context + 4 * rc::kRainColour;
  // The colour is scaled here, while the alpha above is already on the 0 to 128 scale.
  for (int k = 0; k < 4; ++k) colour[k] = shadow.colour[k] * 128.0f;
  for (int i = 0; i < pending; ++i) {
    float* patch = context + 4 * (rc::kRainPatches + 2 * i);
    const mlVector4D& start = g_model_to_world_first[i];
    const mlVector4D& end = g_model_to_world_last[i];
    // The start fills the patch's first quadword and the end its second, so patch 3 begins 6
    // quadwords after kRainPatches.
    const float rows[8] = {start.x, start.y, start.z, start.w, end.x, end.y, end.z, end.w};
    std::memcpy(patch, rows, sizeof rows);
  }
  // RenderRainPatches takes this count off its capacity, so a leftover value would shrink the next
  // call's batches.
  shadow.pendingCount = 0;
}

gxMicrocodeClient* gmShader_Rain::CreateRainPatch(const gxPrimitiveVertex* vertices, unsigned short count) {
  // The strip list is a length followed by its indices: three drops give 3, 0, 1, 2.
  std::vector<unsigned short> strip(static_cast<std::size_t>(count) + 1);
  strip[0] = count;
  for (unsigned short i = 0; i < count; ++i) strip[static_cast<std::size_t>(i) + 1] = i;
  std::vector<mlVector4D> positions(count);
  for (unsigned short i = 0; i < count; ++i) positions[i] = mlVector4D(vertices[i].x, vertices[i].y, vertices[i].z, 1.0f);
  // The client is allocated here and handed over as a raw pointer, so releasing it falls to the
  // caller.
  return new gxMicrocodeClientPermanent(1, false, false, false, false, strip.data(), static_cast<int>(strip.size()),
                                        0, positions.data(), nullptr, nullptr, nullptr, nullptr);
}

void gmShader_Rain::RenderRainPatches(unsigned int shaderBlock, int /*mode*/, int count, const mlVector4D* first,
                                      const mlVector4D* last, gxMicrocodeClient* brush, float fadeDistance,
                                      float alpha, const gxColor& colour) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr || brush == nullptr || count <= 0) return;
  device->SetShaderBlock(shaderBlock);
  gmRainContext& shadow = *g_rainShaderSource.GetData();
  // Normally 23, as each load clears the count. The minimum of 1 keeps the loop below moving
  // forward.
  const int capacity = std::max(kMaximumPatches - shadow.pendingCount, 1);
  shadow.fadeDistance = fadeDistance;
  shadow.alpha = alpha;
  shadow.colour[0] = colour.r;
  shadow.colour[1] = colour.g;
  shadow.colour[2] = colour.b;
  shadow.colour[3] = colour.a;
  // With a capacity of 23, 50 patches are drawn as 23, 23 and 4.
  for (int done = 0; done < count;) {
    const int batch = std::min(capacity, count - done);
    // Needed for each batch: the change bit is what makes the test below reload the context, and
    // without a reload the brush would be drawn with the previous batch's positions.
    g_rainShaderSource.MarkChanged();
    shadow.pendingCount = batch;
    // These point into the caller's arrays without copying, so the arrays must stay valid until
    // the batch's context is loaded.
    g_model_to_world_first = first + done;
    g_model_to_world_last = last + done;
    if (!g_isShaderJumpTableValid) gxShaderManager::FlushActiveShaderList();
    if ((g_activeShaderSources & g_shaderSourceChanges) != 0 || g_forceContextLoadForAnyShaders)
      gxShaderManager::FlushActiveShaderContexts();
    brush->Render();
    done += batch;
  }
}
