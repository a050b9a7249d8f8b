#include "game/ui/room/GM_UICharacterLightSetupBehaviour.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "game/render/shaders/GM_ShaderLighting.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneLighting.h"

// gxColor takes red, green, blue, then alpha.
gxColor gmUICharacterLightSetupBehaviour::m_BackLight(0.6f, 0.3f, 0.3f, 1.0f);
gxSceneEnvironment* gmUICharacterLightSetupBehaviour::s_environment = nullptr;

namespace gmUICharacterLightSetupBehaviourImpl {

constexpr float kAmbient = 0.2f;
constexpr float kDiffuse = 2.6f;
constexpr float kReflective = 0.9f;
// The scene's own light while a hero is drawn: straight down, white, with these ambient and light factors.
constexpr float kSceneAmbient = 0.1f;
constexpr float kSceneLight = 1.0f;

// The environment's own light while a lit node draws.
struct SavedLight {
  bool held = false;
  mlVector3D direction;
  gxColor colour;
  float ambientScale = 0.0f;
  float lightScale = 0.0f;
};
SavedLight s_saved;

// The environment's render state applied, and the device's transform 1 read and set again so that the
// device takes up its lighting.
void TakeUpLighting(gxSceneEnvironment& environment) {
  environment.ApplyRenderState();
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    mlMatrix4x4 transform;
    device->GetTransform(static_cast<gxRenderTransformState>(1), &transform);
    device->SetTransform(static_cast<gxRenderTransformState>(1), transform);
  }
}

}  // namespace gmUICharacterLightSetupBehaviourImpl

void gmUICharacterLightSetupBehaviour::PreRender() {
  using namespace gmUICharacterLightSetupBehaviourImpl;
  gmShaderLighting& l = gmShaderLighting::Get();
  l.ambientIntensity = kAmbient;
  l.reflectiveAmbientIntensity = kAmbient;
  l.shadowAmbient = 0.0f;
  l.reflectiveShadowAmbient = kAmbient;
  l.shadowDiffuse = 0.0f;
  l.diffuseIntensity = kDiffuse;
  l.reflectiveDiffuseIntensity = kDiffuse;
  l.reflectiveShadowDiffuse = kDiffuse;
  l.reflectiveIntensity = kReflective;
  l.shadowReflectiveIntensity = kReflective;
  l.diffuseColour = gxColor(0.0f, 0.0f, 0.0f, 0.0f);
  l.reflectiveDiffuseColour = gxColor(1.0f, 0.97f, 0.87f, 1.0f);
  l.backLightColour = m_BackLight;
  l.reflectiveBackLightColour = gxColor(0.6f, 0.3f, 0.3f, 1.0f);
  l.secondLightDirection = mlVector3D(0.0f, 0.0f, -1.0f);
  l.currentReflectiveIntensity = kReflective;
  l.ApplyParameters();
  // The blend towards the shadow values has a factor of 0: the plain values apply.
  l.shadowFactor = 0.0f;
  l.RefreshLightStateBlocks();
  LightEnvironment(mlVector3D(0.0f, 0.0f, -1.0f), gxColorWhite, kSceneAmbient, kSceneLight);
}

void gmUICharacterLightSetupBehaviour::PostRender() { RestoreEnvironment(); }

void gmUICharacterLightSetupBehaviour::SetEnvironment(gxSceneEnvironment* environment) {
  gmUICharacterLightSetupBehaviourImpl::s_saved.held = false;
  s_environment = environment;
}

void gmUICharacterLightSetupBehaviour::LightEnvironment(const mlVector3D& direction, const gxColor& colour,
                                                        float ambientScale, float lightScale) {
  using namespace gmUICharacterLightSetupBehaviourImpl;
  if (s_environment == nullptr) return;
  gxSceneLighting* lighting = s_environment->GetLighting();
  // A node drawn inside another lit one keeps the scene's own light, not the outer node's.
  if (!s_saved.held) {
    lighting->GetLightState(s_saved.direction, s_saved.colour, s_saved.ambientScale, s_saved.lightScale);
    s_saved.held = true;
  }
  lighting->SetLightState(direction, colour, ambientScale, lightScale);
  TakeUpLighting(*s_environment);
}

void gmUICharacterLightSetupBehaviour::RestoreEnvironment() {
  using namespace gmUICharacterLightSetupBehaviourImpl;
  if (!s_saved.held) return;
  s_saved.held = false;
  if (s_environment == nullptr) return;
  s_environment->GetLighting()->SetLightState(s_saved.direction, s_saved.colour, s_saved.ambientScale,
                                              s_saved.lightScale);
  TakeUpLighting(*s_environment);
}

gxSceneNodeBehaviour* gmUICharacterLightSetupBehaviour::Clone() const {
  return new gmUICharacterLightSetupBehaviour;
}
