#include "game/ai/commands/GM_ShieldArmDropFromSky.h"

#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"

#include <algorithm>

gmShieldArmDropFromSky::gmShieldArmDropFromSky(gmActorSimple* actor, const gmShieldArmDropFromSkyStaticData* data)
    : gmDropCommand(actor), m_data(data) {}

bool gmShieldArmDropFromSky::Start() {
  m_left = c_shortestDrop;
  gmActorSimple* body = GetActor();
  if (gmAnimationMixer* mixer = body->GetMixer(); mixer != nullptr && m_data != nullptr && m_data->ballAnim >= 0) {
    gmStartAnimDesc desc = c_defaultStartAnimDesc;
    desc.durationScale = m_data->animSpeed;
    mixer->StartAnim(m_data->ballAnim, desc);
    m_left = std::max(c_shortestDrop, mixer->GetLength(m_data->ballAnim) * m_data->animSpeed);
  }
  m_active = true;
  StartCommand();
  return true;
}

mlVector3D gmShieldArmDropFromSky::GetFinalPosition() {
  return GetActor()->GetPosition();
}

void gmShieldArmDropFromSky::Update(float dt) {
  if (!m_active) return;
  m_left -= dt;
  if (m_left <= 0.0f) SnapStop();
}

void gmShieldArmDropFromSky::SnapStop() {
  if (!m_active) return;
  m_active = false;
  gmActorSimple* body = GetActor();
  body->SetGroundMode(1);
  if (body->GetHeightMapHelper() != nullptr) body->GetHeightMapHelper()->NormaliseToGround();
}
