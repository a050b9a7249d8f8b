#include "game/ai/commands/GM_ShieldArmBallJump.h"

#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"

#include <algorithm>

gmShieldArmBallJump::gmShieldArmBallJump(gmActorSimple* actor, const gmShieldArmJumpStaticData* data)
    : gmJumpCommand(actor), m_data(data) {}

bool gmShieldArmBallJump::Start(const utCubicBezierData& path) {
  m_path = path;
  m_elapsed = 0.0f;
  m_length = c_shortestJump;
  gmActorSimple* body = GetActor();
  if (gmAnimationMixer* mixer = body->GetMixer(); mixer != nullptr && m_data != nullptr && m_data->ballAnim >= 0) {
    gmStartAnimDesc desc = c_defaultStartAnimDesc;
    desc.durationScale = m_data->animSpeed;
    mixer->StartAnim(m_data->ballAnim, desc);
    m_length = std::max(c_shortestJump, mixer->GetLength(m_data->ballAnim) * m_data->animSpeed);
  }
  body->SetGroundMode(0);
  m_active = true;
  StartCommand();
  return true;
}

void gmShieldArmBallJump::Update(float dt) {
  if (!m_active) return;
  m_elapsed += dt;
  const float t = std::min(1.0f, m_elapsed / m_length);
  GetActor()->SetPosition(m_path.GetPoint(t));
  if (t >= 1.0f) SnapStop();
}

void gmShieldArmBallJump::SnapStop() {
  if (!m_active) return;
  m_active = false;
  GetActor()->SetGroundMode(1);
}
