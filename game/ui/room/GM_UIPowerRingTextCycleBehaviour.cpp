/*
 * Scrolls the texture of the nodes that carry this behaviour. One shared progress value, stepped
 * by Update, becomes a vertical texture offset in PreRender, and PostRender turns depth writes
 * back on. All instances therefore scroll in step.
 */
#include "game/ui/room/GM_UIPowerRingTextCycleBehaviour.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_RenderDeviceBase.h"

float gmUIPowerRingTextCycleBehaviour::m_cycleProgress = 0.0f;

void gmUIPowerRingTextCycleBehaviour::Update(float) {
  m_cycleProgress += c_step;
  if (m_cycleProgress > 1.0f) m_cycleProgress -= 1.0f;
}

void gmUIPowerRingTextCycleBehaviour::PreRender() {
  mlMatrix4x4& transform = *g_transformStateSource_texture.GetData();
  transform = mlMatrix4x4Identity;
  // At progress 0.25 the offset is 1.25 heights; the wrap takes off five whole heights, so a
  // repeating texture shows no jump.
  transform.row3.y = c_heights * m_cycleProgress;
  g_transformStateSource_texture.MarkChanged();
  if (gmShaderManager* shaders = gmShaderManager::GetInstance()) shaders->LoadShaderGroup(gmShaderGroup_UI);
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  }
}

void gmUIPowerRingTextCycleBehaviour::PostRender() {
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  }
}
