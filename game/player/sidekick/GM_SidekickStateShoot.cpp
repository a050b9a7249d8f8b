#include "game/player/sidekick/GM_SidekickStateShoot.h"

#include "animation/instruments/HI_State.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/player/sidekick/GM_SidekickData.h"

gmSidekickStateShoot::gmSidekickStateShoot(gmSidekickData& data) {
  m_shootAnim = FindOrAddAnimation(data, "SHOOTNEUTRAL", 0.0f, anAnimationPlaybackType_Hold);
}

void gmSidekickStateShoot::DoStart(gmSidekickData&) {
  if (m_shootAnim != nullptr) m_shootAnim->FadeIn(0.001f);
  m_shotsFired = 0;
  m_shotTimer = 0.0f;
}

void gmSidekickStateShoot::DoStop(gmSidekickData&) {
  if (m_shootAnim != nullptr) m_shootAnim->SetDoesntWantToBeActive();
}

void gmSidekickStateShoot::DoUpdate(gmSidekickData& data, float dt) {
  m_shotTimer += dt;
  mlVector3D target;
  if (!AimAtTarget(data, target)) return;
  if (m_shootAnim != nullptr && m_shootAnim->GetTweenWeight() < 1.0f) return;
  // The burst ends at random: with n shots fired, n chances in 5; the update goes on, so a last shot may
  // still leave.
  const unsigned int k = (RandomDraw() * 5u) / 65536u;
  if (static_cast<int>(k) < m_shotsFired) data.actor->SetState(gmSidekickActor::State_Idle);
  const float interval = 0.2f + 0.3f * RandomReal();
  FireAt(data, target, interval, m_shotTimer, m_shotsFired);
}
