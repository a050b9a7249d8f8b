/*
 * Writes the controller's offset into the shared texture transform just before the node draws, and
 * holds depth writes off during the draw. LoadTextureOffset is static and also serves the warp
 * tunnel's behaviour, which leaves depth writes alone.
 */
#include "game/ui/room/GM_UITextureScrollRenderBehaviour.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/ui/room/GM_UITextureScrollController.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_RenderDeviceBase.h"

gmUITextureScrollRenderBehaviour::~gmUITextureScrollRenderBehaviour() {
  if (m_controller != nullptr) m_controller->ForgetBehaviour(this);
}

void gmUITextureScrollRenderBehaviour::LoadTextureOffset(const gmUITextureScrollController* controller) {
  g_transformStateSource_texture.MarkChanged();
  mlMatrix4x4& transform = *g_transformStateSource_texture.GetData();
  // Starting from identity drops whatever the last user left in the shared matrix; row 3 holds the
  // translation, so a missing controller means an unshifted texture.
  transform = mlMatrix4x4Identity;
  if (controller != nullptr) {
    transform.row3.x = controller->m_OffsetU;
    transform.row3.y = controller->m_OffsetV;
  }
  if (gmShaderManager* shaders = gmShaderManager::GetInstance()) shaders->LoadShaderGroup(gmShaderGroup_UI);
}

void gmUITextureScrollRenderBehaviour::PreRender() {
  LoadTextureOffset(m_controller);
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  }
}

void gmUITextureScrollRenderBehaviour::PostRender() {
  // Turns depth writes on outright; the setting before PreRender is not remembered.
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  }
}
