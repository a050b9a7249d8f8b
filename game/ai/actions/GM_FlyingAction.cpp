/*
 * Holds what flying actions share: the reset of a pooled object, the release of its path and
 * access to the actor's flying body.
 */
#include "game/ai/actions/GM_FlyingAction.h"

#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/enemies/soldiers/GM_FlyingActor.h"

void gmFlyingAction::Setup(gmCreatureAI* owner, utPathResult* path) {
  m_flags = 0;
  m_owner = owner;
  m_state = 0;
  m_command = nullptr;
  m_path = path;
}

void gmFlyingAction::Release() {
  // Only the original frees the path, and clearing the pointer keeps a repeated call from freeing
  // it again.
  if (m_path != nullptr && (m_flags & c_flagClone) == 0) m_path->Release();
  m_path = nullptr;
}

gmFlyingActor* gmFlyingAction::FlyingActor() const {
  return dynamic_cast<gmFlyingActor*>(GetActor());
}

void gmFlyingAction::SetGroundMode(int mode) const {
  if (auto* body = dynamic_cast<gmActorEvenSimpler*>(GetActor())) body->SetGroundMode(mode);
}

void gmFlyingAction::FinishAirborne() {
  // Set first, so the creature already counts as flying when Finish runs.
  m_owner->SetStateFlag(gmCreatureAI::AISTATE_FLYING);
  Finish();
}
