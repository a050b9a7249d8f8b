/*
 * Supplies what the water kinds share: reading two wave harmonics, animating them by the game
 * clock and attaching the behaviour that triggers Update. The results go into global shader
 * sources that all water assignments write to. Update therefore has to run before each node draws,
 * or the node would use the values of whichever water was updated last.
 */
#include "game/render/shaders/GM_MaterialAssignment_Water.h"

#include "files/data/DB_Util.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/render/displaylists/GM_RenderBehaviour_Water.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "graphics/device/GX_Shader_DualTexture.h"
#include "graphics/scene/GX_MeshSurface.h"

#include <cmath>

namespace gmMaterialAssignment_WaterImpl {

constexpr float kDegreesToRadians = 0.017453292f;

void ReadHarmonic(dbObject& object, const char* direction, const char* frequency, const char* amplitude,
                  gmWaterHarmonic& harmonic) {
  const mlVector2D vector = gmMaterialAssignment_Water::DirectionVector(dbUtil::Get(&object, direction, 0.0f));
  harmonic.values[gmWaterHarmonic::kDirectionX] = vector.x;
  harmonic.values[gmWaterHarmonic::kDirectionY] = vector.y;
  harmonic.values[gmWaterHarmonic::kDirectionZ] = 0.0f;
  const float hertz = dbUtil::Get(&object, frequency, 1.0f);
  harmonic.values[gmWaterHarmonic::kFrequency] = hertz;
  harmonic.values[gmWaterHarmonic::kAmplitude] = dbUtil::Get(&object, amplitude, 1.0f);
  // The period is derived once here, so Animate needs no division: a frequency of 2 gives 0.5.
  harmonic.values[gmWaterHarmonic::kPeriod] = 1.0f / hertz;
}

// The phase is the period times the fractional part of speed * t, so at speed 1 it wraps once per
// time unit whatever the frequency. With period 0.5 and t = 3.25, 1.625 wraps to 0.125.
void Animate(gmWaterHarmonic& harmonic, float speed, float t) {
  const float period = harmonic.values[gmWaterHarmonic::kPeriod];
  harmonic.values[gmWaterHarmonic::kPhase] = std::fmod(speed * t * period, period);
}

}  // namespace gmMaterialAssignment_WaterImpl

// Sine goes to x and cosine to y, so 0 degrees points along +y and 90 along +x.
mlVector2D gmMaterialAssignment_Water::DirectionVector(float degrees) {
  float sine = 0.0f;
  float cosine = 1.0f;
  mlSinCosFast(mlAngleNormalise(degrees * gmMaterialAssignment_WaterImpl::kDegreesToRadians), &sine, &cosine);
  return mlVector2D(sine, cosine);
}

float gmMaterialAssignment_Water::GameTime() {
  return gmGameTime::s_instance != nullptr ? gmGameTime::s_instance->Get(0.0f) : 0.0f;
}

void gmMaterialAssignment_Water::GatherParameters(dbObject& object) {
  using namespace gmMaterialAssignment_WaterImpl;
  m_nodePrefix = dbUtil::Get(&object, "NodePrefix", qorString());
  ReadHarmonic(object, "Harmonic1Direction", "Harmonic1Frequency", "Harmonic1Amplitude", m_harmonic1);
  ReadHarmonic(object, "Harmonic2Direction", "Harmonic2Frequency", "Harmonic2Amplitude", m_harmonic2);
  m_animationSpeed = dbUtil::Get(&object, "AnimationSpeed", 1.0f);
  m_reflectivity = dbUtil::Get(&object, "Reflectivity", 1.0f);
}

// The mesh flag is required even with an empty prefix, which otherwise accepts any name.
bool gmMaterialAssignment_Water::Suits(const gxSceneNode& node, const qorString&) {
  return (node.GetFlags() & gxSceneNode::kNodeMeshSurface) != 0 &&
         (m_nodePrefix.empty() || BeginsWithIgnoringCase(node.GetName(), m_nodePrefix));
}

void gmMaterialAssignment_Water::Update() {
  using namespace gmMaterialAssignment_WaterImpl;
  const float t = GameTime();
  Animate(m_harmonic1, m_animationSpeed, t);
  Animate(m_harmonic2, m_animationSpeed, t);
  *gmShaderContextSource::WaterHarmonic1.GetData() = m_harmonic1;
  *gmShaderContextSource::WaterHarmonic2.GetData() = m_harmonic2;
  // Marked only after both harmonics are copied, so the change is announced with the new values in
  // place.
  gmShaderContextSource::WaterHarmonic1.MarkChanged();
  gmShaderContextSource::WaterHarmonic2.MarkChanged();
  // Reflectivity scales the three colour channels alike and leaves alpha at 1: 0.5 gives (0.5,
  // 0.5, 0.5, 1).
  g_dualTextureColorMultiplier = gxColor(m_reflectivity, m_reflectivity, m_reflectivity, 1.0f);
  g_materialStateSource_dualTextureColorMultiplier.MarkChanged();
}

void gmMaterialAssignment_Water::AttachWaterShaders(gxSceneNode& node, int displayList, int shaderGroup,
                                                    const char* block) {
  gxMeshSurface* mesh = CastToMeshSurface(node);
  if (mesh == nullptr) return;
  // The behaviour receives a pointer to this assignment, which must stay alive for as long as the
  // behaviour uses it.
  node.SetRenderBehaviour(new gmRenderBehaviour_Water(this), kBehaviourBound);
  node.SetDisplayListIndex(displayList);
  SetShaderBlockOnElements(*mesh, LoadShaderBlock(shaderGroup, block));
}
