/*
 * Plays a spin, then blends into a looping burst and fires at the player's target until the shot
 * count is reached. The target is looked up again each frame, and losing it ends the state through
 * Idle at either stage. m_crazyPartDone marks the switch between the two animations, and DoStart
 * resets it with the shot counters so the state can be entered again.
 */
#include "game/player/sidekick/GM_SidekickStateCrazyShoot.h"

#include "animation/instruments/HI_State.h"
#include "game/player/sidekick/GM_SidekickActor.h"
#include "game/player/sidekick/GM_SidekickData.h"

#include <cmath>

gmSidekickStateCrazyShoot::gmSidekickStateCrazyShoot(gmSidekickData& data) {
  m_crazyAnim = FindOrAddAnimation(data, "CRAZY", 1.1f, anAnimationPlaybackType_Once);
  m_burstAnim = FindOrAddAnimation(data, "SHOOTCRAZY", 1.0f, anAnimationPlaybackType_Loop);
}

float gmSidekickStateCrazyShoot::HopHeight(unsigned short companionId, float p) {
  if (companionId != c_hoppingSidekick || !(p > c_hopStart && p < c_hopEnd)) return 0.0f;
  // The lift shrinks as the spin goes on: about 0.71 just after 0.43, 0.4 at 0.473 and about 0.017
  // near 0.8.
  return 0.4f * std::pow(1.1f * c_hopStart / p, 6.0f);
}

void gmSidekickStateCrazyShoot::DoStart(gmSidekickData&) {
  if (m_crazyAnim != nullptr) {
    m_crazyAnim->SetPercent(0.0f);
    m_crazyAnim->FadeIn(0.1f);
  }
  m_shotsFired = 0;
  m_shotTimer = 0.0f;
  m_crazyPartDone = false;
}

void gmSidekickStateCrazyShoot::DoStop(gmSidekickData&) {
  // The state can be left during the spin or the burst, so both animations are released.
  if (m_crazyAnim != nullptr) m_crazyAnim->SetDoesntWantToBeActive();
  if (m_burstAnim != nullptr) m_burstAnim->SetDoesntWantToBeActive();
}

void gmSidekickStateCrazyShoot::DoUpdate(gmSidekickData& data, float dt) {
  // The timer also runs during the spin and the blend, so if more than 0.4 s have passed by then
  // the first shot comes at once.
  m_shotTimer += dt;
  mlVector3D target;
  if (!AimAtTarget(data, target)) return;
  // 1. The hop.
  if (!m_crazyPartDone && m_crazyAnim != nullptr) {
    const float hop = HopHeight(data.companionId, m_crazyAnim->GetPercent());
    if (hop > 0.0f) data.actor->SetPosition(data.actor->GetPosition() + mlVector3D(0.0f, 0.0f, hop));
  }
  // 2. The crazy part over: the burst.
  if (!m_crazyPartDone && (m_crazyAnim == nullptr || m_crazyAnim->FinishesWithinTime(dt))) {
    // Without a spin animation this part counts as finished on the first frame.
    m_crazyPartDone = true;
    if (m_crazyAnim != nullptr) m_crazyAnim->SetDoesntWantToBeActive();
    if (m_burstAnim != nullptr) m_burstAnim->FadeIn(0.1f);
  }
  // 3.
  if (m_burstAnim != nullptr && m_burstAnim->GetTweenWeight() < 1.0f) return;
  // 4. - 5.
  if (m_shotsFired >= c_shots) data.actor->SetState(gmSidekickActor::State_Idle);
  // The interval is drawn anew each frame: at a timer of 0.3, a draw below 0.5 lets the shot go.
  const float interval = 0.2f + 0.2f * RandomReal();
  FireAt(data, target, interval, m_shotTimer, m_shotsFired);
}
