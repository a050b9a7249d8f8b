/*
 * Draws the rain as one brush repeated over a list of patches. SetRainData supplies the brush and
 * its look, SetPatches the patch arrays, and Render hands them all to gmShader_Rain in one call.
 * The corner given to SetOffset is kept in the shader class, not in the node, so it is shared by
 * every rain node and must be set before the Render it is meant for.
 */
#include "game/environment/weather/GM_RainNode.h"

#include "game/render/shaders/GM_ShaderGroup.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/render/shaders/GM_Shader_Rain.h"
#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_BoundingVolume.h"

bool g_enableRain = true;
int g_rainShaderBlendMode = gxPixelBlend_Alpha;

gmRainNode::gmRainNode() {
  if (gmShaderManager* shaders = gmShaderManager::GetInstance())
    m_shaderBlock = shaders->GetShaderBlock(gmShaderGroup_WorldEffects, gmShaderName_Rain);
  // The rain falls wherever the camera looks: no bounds to cull it by.
  SetBoundingVolume(gxSharedBoundingVolumeInfinite);
}

gmRainNode::~gmRainNode() { delete m_brush; }

void gmRainNode::SetRainData(gxMicrocodeClient* brush, int mode, const gxColor& colour, float fadeDistance,
                             float alpha) {
  // Giving the current brush again keeps it; a different one, null included, deletes the old brush
  // here.
  if (brush != m_brush) delete m_brush;
  m_brush = brush;
  m_mode = mode;
  m_colour = colour;
  m_fadeDistance = fadeDistance;
  m_alpha = alpha;
}

void gmRainNode::SetPatches(int count, const mlVector4D* first, const mlVector4D* last) {
  m_patchCount = count;
  // Only the pointers are kept, so both arrays must stay alive until Render has used them.
  m_first = first;
  m_last = last;
}

void gmRainNode::SetOffset(const mlVector3D& corner) { gmShader_Rain::s_offset = corner; }

void gmRainNode::Render() {
  if (!g_enableRain || m_patchCount <= 0) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  const int stateBlockMode = device->GetRenderState(gxRenderState_StateBlockMode);
  if (stateBlockMode != 0) device->SetRenderState(gxRenderState_StateBlockMode, 0);
  device->SetTexture(0, nullptr);
  device->SetTexture(1, nullptr);
  device->SetRenderState(gxRenderState_PixelBlend, g_rainShaderBlendMode);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
  // Depth is tested but not written, so blended drops go behind solid things without hiding one
  // another. Writing is switched back on afterwards whatever it was before.
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  gmShader_Rain::RenderRainPatches(m_shaderBlock, m_mode, m_patchCount, m_first, m_last, m_brush, m_fadeDistance,
                                   m_alpha, m_colour);
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  if (stateBlockMode != 0) device->SetRenderState(gxRenderState_StateBlockMode, stateBlockMode);
}
