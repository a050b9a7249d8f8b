/*
 * Passes a move command on to whichever of two boss actors owns it. Start gives the boss the
 * path's end position, and IsActive asks the same boss whether it is still flying. The mode is set
 * to NullMode throughout, so Update does no work; the speed, direction and stop flags are this
 * command's own bookkeeping and do not steer the boss.
 */
#include "game/enemies/behaviours/GM_MoveHelicopter.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorBossGaleth.h"
#include "game/actors/actors/GM_ActorBossSkyrend.h"
#include "game/ai/pathfinding/UT_PathResult.h"

gmMoveHelicopter::gmMoveHelicopter(gmActorSimple* actor) : gmMoveCommand(actor), m_data(new MoveData) {
  m_mode = static_cast<Mode>(&gmMoveHelicopter::NullMode);
}

gmMoveHelicopter::~gmMoveHelicopter() { delete m_data; }

namespace gmMoveHelicopterImpl {

// An actor without a creature matches no type, so it falls through both branches of Start and
// IsActive.
bool IsOfType(const gmActorSimple* actor, std::uint64_t type) {
  const gmCreatureBase* creature = actor->GetCreature();
  return creature != nullptr && creature->IsOfCreatureType(type);
}

}  // namespace gmMoveHelicopterImpl

void gmMoveHelicopter::Start(utPathResult* path) {
  using gmMoveHelicopterImpl::IsOfType;
  gmActorSimple* actor = GetActor();
  if (path != nullptr) {
    if (IsOfType(actor, c_helicopterBossType)) {
      // The type bit and the actor's class must both fit; if the cast fails, no flight is ordered.
      if (auto* boss = dynamic_cast<gmActorBossGaleth*>(actor)) boss->FlyToPosition(path->m_endPosition, true, true);
    } else if (IsOfType(actor, c_jetBossType)) {
      if (auto* boss = dynamic_cast<gmActorBossSkyrend*>(actor)) boss->FlyToPosition(path->m_endPosition, true);
    }
  }
  // Runs for a null path and for other actors as well, so the command counts as started even when
  // nobody flies.
  StartCommand();
}

bool gmMoveHelicopter::IsActive() {
  using gmMoveHelicopterImpl::IsOfType;
  gmActorSimple* actor = GetActor();
  if (IsOfType(actor, c_helicopterBossType)) {
    if (auto* boss = dynamic_cast<gmActorBossGaleth*>(actor)) return boss->IsFlying();
  } else if (IsOfType(actor, c_jetBossType)) {
    if (auto* boss = dynamic_cast<gmActorBossSkyrend*>(actor)) return boss->IsPathActive();
  }
  return false;
}

float gmMoveHelicopter::GetMaxSpeed() {
  // A product of three factors: a top speed of 20 at a global scale of 0.5 and a multiplier of 1
  // gives 10.
  return m_data->maxSpeed * GetActor()->GetGlobalSpeedScale() * GetSpeedMultiplier();
}

mlVector3D gmMoveHelicopter::CurrentVelocity() {
  return m_direction * (m_speed * GetActor()->GetGlobalSpeedScale());
}

void gmMoveHelicopter::SetData(mlVector3D direction) {
  m_direction = direction;
  m_speed = GetMaxSpeed();
}

void gmMoveHelicopter::Stop() {
  // A repeated Stop does nothing until SnapStop has cleared the flag.
  if (m_stopping) return;
  m_stopping = true;
  m_starting = false;
}

void gmMoveHelicopter::SnapStop() {
  m_speed = 0.0f;
  m_mode = static_cast<Mode>(&gmMoveHelicopter::NullMode);
  m_stopping = false;
  m_starting = false;
}
