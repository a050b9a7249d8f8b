/*
 * Sets the shared shader lighting and the scene environment just before a node with this behaviour
 * is drawn, and gives the environment back after the draw. PreRender takes one direction from the
 * current UI camera and uses it for both the second shader light and the environment light, so the
 * two agree. The shader intensities are constants, while the static light factor scales the
 * environment light alone. PreRender and PostRender work as a pair around one draw.
 */
#include "game/ui/room/GM_UIGizmiteLightSetupBehaviour.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/render/shaders/GM_ShaderLighting.h"
#include "game/ui/room/GM_UICamera.h"
#include "game/ui/room/GM_UICameraHandler.h"
#include "game/ui/room/GM_UICharacterLightSetupBehaviour.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_SceneEnvironment.h"

float gmUIGizmiteLightSetupBehaviour::s_LightFactor = 0.0f;
// gxColor takes red, green, blue, then alpha.
gxColor gmUIGizmiteLightSetupBehaviour::m_BackLight(0.6f, 0.3f, 0.3f, 1.0f);

namespace gmUIGizmiteLightSetupBehaviourImpl {

constexpr float kAmbient = 0.2f;
constexpr float kDiffuse = 2.6f;
constexpr float kSceneAmbientShare = 0.25f;
constexpr gxColor kDiffuseLight(1.0f, 0.97f, 0.87f, 1.0f);

// The camera's x axis: the light comes from the side the current UI camera looks along.
mlVector3D CameraSide() {
  // Handler, camera and transform are each tested; if one is missing the fixed x axis is used, so
  // PreRender has a direction even before a camera exists.
  gmUICameraHandler* handler = gmUICameraHandler::GetInstance();
  const gmUICamera* camera = handler != nullptr ? handler->GetCurrentCamera() : nullptr;
  const mlTransform* transform = camera != nullptr ? camera->GetLocalToParentTransform() : nullptr;
  return transform != nullptr ? transform->GetRotation().TransformVectorX() : mlVector3D(1.0f, 0.0f, 0.0f);
}

}  // namespace gmUIGizmiteLightSetupBehaviourImpl

void gmUIGizmiteLightSetupBehaviour::PreRender() {
  using namespace gmUIGizmiteLightSetupBehaviourImpl;
  const mlVector3D d = CameraSide();
  gmShaderLighting& l = gmShaderLighting::Get();
  l.diffuseColour = kDiffuseLight;
  l.reflectiveDiffuseColour = kDiffuseLight;
  l.ambientIntensity = kAmbient;
  l.reflectiveAmbientIntensity = kAmbient;
  l.diffuseIntensity = kDiffuse;
  l.reflectiveDiffuseIntensity = kDiffuse;
  l.secondLightDirection = d;
  l.backLightColour = m_BackLight;
  l.reflectiveBackLightColour = m_BackLight;
  l.ApplyParameters();
  l.shadowFactor = 0.0f;
  l.RefreshLightStateBlocks();
  // A factor of 0.4 passes 0.25 * 0.4 = 0.1 and 0.4 here; a factor of 0 passes 0 twice, and the
  // constants set above do not change with it.
  gmUICharacterLightSetupBehaviour::LightEnvironment(d, gxColorWhite, kSceneAmbientShare * s_LightFactor,
                                                     s_LightFactor);
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    mlMatrix4x4 transform;
    device->GetTransform(static_cast<gxRenderTransformState>(1), &transform);
    device->SetTransform(static_cast<gxRenderTransformState>(1), transform);
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  }
}

void gmUIGizmiteLightSetupBehaviour::PostRender() { gmUICharacterLightSetupBehaviour::RestoreEnvironment(); }
