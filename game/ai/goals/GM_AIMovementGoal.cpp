/*
 * Feeds a creature's plan with moves: while the plan has room, Update starts or polls a single
 * path search, wraps the path that comes back in an action and appends it. m_nextPosition links
 * the rounds, since it holds the end of the last path and so the start of the next search. It has
 * to be set again whenever the plan is emptied, which Update, Reset and ClearPlanAndStopMoving
 * each do. The random-point helpers stand apart from this cycle and draw from the shared
 * generator, so the order of their draws affects everything that draws after them.
 */
#include "game/ai/goals/GM_AIMovementGoal.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>

gmAIMovementGoal::gmAIMovementGoal(gmCreatureAI* creature) : gmAIGoal(creature), m_pathfindHelper(creature) {}

float gmAIMovementGoal::Uniform(float a, float b) {
  return a + (b - a) * static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax;
}

void gmAIMovementGoal::Initialise(const gmAIGoalParameters*) {
  m_pathfindHelper.Reset();
  InitialiseNextPosition(m_nextPosition);
}

void gmAIMovementGoal::Reset() {
  CancelAnyPathfinding();
  InitialiseNextPosition(m_nextPosition);
}

bool gmAIMovementGoal::Interruptable() {
  const gmAIAction* front = m_owner->GetCurrentAction();
  return front == nullptr || front->Interruptable();
}

void gmAIMovementGoal::Update(float) {
  // With nothing planned, the creature's real position is the start; the end of an earlier path
  // may be a place it never reached.
  if (m_owner->GetPlanSize() == 0) m_nextPosition = m_owner->GetPosition();
  if (CanExtendCurrentPlan()) {
    // An alternative uses up the frame: no search is started, and one already running is not
    // polled.
    if (DoAlternativeToMovement()) return;
    // Null means that the search is still running, failed or could not start; the plan stays as it
    // is and the next frame tries again.
    if (utPathResult* path = NextPath()) {
      gmAIAction* action = GetMoveAction(path);
      // The path's own end is taken, not the destination asked for, so that consecutive paths
      // join. It is set before ExtendPlan, so an override there already sees the new value.
      m_nextPosition = path->m_endPosition;
      ExtendPlan(action);
    }
    return;
  }
  if (m_pathfindHelper.IsActive()) {
    // The plan is full: a path that arrives now is lost.
    if (utPathResult* late = m_pathfindHelper.Update(nullptr)) late->Release();
  }
}

// Works in two phases over successive calls. While a search is active it only polls, ignoring
// `from` and `drop` and not asking the goal for a destination; otherwise it gets a destination and
// starts a search, which may return a path at once.
utPathResult* gmAIMovementGoal::NextPathFrom(const mlVector3D& from, float drop) {
  if (m_pathfindHelper.IsActive()) {
    bool failed = false;
    utPathResult* path = m_pathfindHelper.Update(&failed);
    if (failed) OnPathfindFailed();
    return path;
  }
  mlVector3D destination;
  if (!FindNextPosition(destination)) return nullptr;
  // Only the far end is lowered: a destination at height 12 with a drop of 5 is searched for at 7,
  // while `from` keeps its height.
  destination.z -= drop;
  return m_pathfindHelper.StartSearch(from, destination, nullptr);
}

utPathResult* gmAIMovementGoal::NextPathFromGroundUnder(float drop) {
  if (m_pathfindHelper.IsActive()) return NextPathFrom(m_nextPosition, drop);
  mlVector3D destination;
  if (!FindNextPosition(destination)) return nullptr;
  destination.z -= drop;
  utPathResult* path = m_pathfindHelper.StartSearch(m_nextPosition, destination, nullptr);
  // No path and no active search means the search could not start from the flyer's height; only
  // then is the ground below tried, with the same destination.
  if (path != nullptr || m_pathfindHelper.IsActive()) return path;
  const gmPathfinderManager* paths = gmPathfinderManager::GetInstance();
  mlVector3D ground;
  if (paths == nullptr || !paths->IsMapLoaded() || !paths->SnapToGround(m_nextPosition, ground)) return nullptr;
  return m_pathfindHelper.StartSearch(ground, destination, nullptr);
}

utPathResult* gmAIMovementGoal::NextPath() {
  return NextPathFrom(m_nextPosition);
}

utPathResult* gmAIMovementGoal::NextPathFromCurrentPosition() {
  const mlVector3D here = m_owner->GetPosition();
  return NextPathFrom(here);
}

// Needs no search: a made-up path from the planned end straight to the destination is ready in the
// same call, so the helper never becomes active here.
utPathResult* gmAIMovementGoal::NextAircraftPath() {
  mlVector3D destination;
  if (!FindNextPosition(destination)) return nullptr;
  utPathResult* path = utPathResult::GetPath(m_owner);
  path->SetFake(m_nextPosition, destination);
  return path;
}

mlVector3D gmAIMovementGoal::StartingPosition() const {
  const gmInitialCreatureData* data = m_owner->GetInitialData();
  return data != nullptr ? data->GetPosition() : mlVector3DZero;
}

bool gmAIMovementGoal::CanExtendCurrentPlan() {
  return m_owner->GetPlanSize() < c_planAhead;
}

gmAIAction* gmAIMovementGoal::GetMoveAction(utPathResult* path) {
  return gmAction_MoveToLocation::GetAction(m_owner, path, MovementTarget(), 1);
}

void gmAIMovementGoal::InitialiseNextPosition(mlVector3D& position) {
  if (m_owner != nullptr) position = m_owner->GetLastPlannedPosition();
}

void gmAIMovementGoal::ExtendPlan(gmAIAction* action) {
  m_owner->AddToPlan(action);
}

void gmAIMovementGoal::CancelAnyPathfinding() {
  if (m_pathfindHelper.IsActive()) m_pathfindHelper.Reset();
}

// The plan is cleared first, so that the next position is read from what is left of it and not
// from the dropped moves. The actor's move and shuffle commands run apart from the plan and have
// to be stopped as well.
void gmAIMovementGoal::ClearPlanAndStopMoving(bool releaseAll) {
  m_owner->ClearPlan(releaseAll);
  CancelAnyPathfinding();
  InitialiseNextPosition(m_nextPosition);
  auto* actor = dynamic_cast<gmActorSimple*>(m_owner->GetActor());
  if (actor == nullptr) return;
  for (gmCommandBase* command : {actor->GetMoveCommand(), actor->GetShuffleCommand()}) {
    gmMoveCommand* move = gmAction_MoveToLocationBase::AsMoveCommand(command);
    if (move != nullptr && move->IsActive()) move->Stop();
  }
}

// Chooses a grenade only for an actor with a grenade command, a target that has been seen and a
// last known position within the range; every other case is gunfire. One draw, r, serves both
// chances below.
gmAIActionType gmAIMovementGoal::CalculateAttackType() {
  auto* actor = dynamic_cast<gmActorSimple*>(m_owner->GetActor());
  if (actor == nullptr || actor->GetGrenadeCommand() == nullptr) return AIACTION_ATTACK_LOOP;
  const float r = Uniform(0.0f, 1.0f);
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  if (!knows->IsFlagSet(gmKnowledgeModel::KNOW_HAS_SEEN)) return AIACTION_ATTACK_LOOP;
  const float d2 = (knows->m_lastKnownPosition - m_owner->GetPosition()).MagnitudeSquared();
  if (d2 <= c_grenadeMinSquared || d2 >= c_grenadeMaxSquared) return AIACTION_ATTACK_LOOP;
  const float now = gmCreatureSystem::GetCreatureGameTime();
  const float recharge = std::min((now - knows->m_resetTime) / c_grenadeRecharge, 1.0f);
  // The chance grows with the time since the last reset: 0.1 at once, 0.4 after 15 seconds and 0.7
  // from 30 seconds on.
  const float p = 0.1f + 0.6f * recharge;
  // Stays at 1 until the threat passes 0.6 of its maximum, then falls to 0.6 at the full threat.
  const float calm = std::clamp(1.6f - knows->m_threatLevel / knows->GetMaxThreatLevel(), 0.0f, 1.0f);
  const float maxHealth = actor->GetMaxHealth();
  const float vigour = 0.2f + 0.8f * (maxHealth > 0.0f ? actor->GetHealth() / maxHealth : 0.0f);
  // A still opponent can earn a throw whatever the creature's state. Otherwise health and calm
  // scale the chance: at half health vigour is 0.6, so with p at 0.4 and calm at 1, r must be
  // below 0.24.
  if ((r < knows->m_opponentStillness && r < p) || r < vigour * p * calm) {
    // Restarts the recharge, so the next throw begins again from the lowest chance.
    knows->m_resetTime = now;
    return AIACTION_THROW_GRENADE;
  }
  return AIACTION_ATTACK_LOOP;
}

mlVector3D gmAIMovementGoal::NextRandomPosition(const mlVector3D& centre, float distance, float spread,
                                                bool keepCentreHeight) {
  // A distance of 20 with a spread of 0.25 gives r from 15 to 25. The point then falls anywhere in
  // a square of half-side r, so it can lie close to the centre or, at a corner, about 1.4 r away.
  const float r = Uniform(distance * (1.0f - spread), distance * (1.0f + spread));
  // The draw still advances the shared generator; removing it would change the numbers that
  // follow.
  Uniform(-r, r);  // the height draw, not used
  const float dy = Uniform(-r, r);
  const float dx = Uniform(-r, r);
  return mlVector3D(centre.x + dx, centre.y + dy, keepCentreHeight ? centre.z : m_owner->GetPosition().z);
}

mlVector3D gmAIMovementGoal::NextRandomPositionFromArc(const mlVector3D& centre, const mlVector3D& offset,
                                                       float variation, float minJitter, float maxJitter) {
  // `variation` sets both the stretch and the turn: 0.25 lengthens the offset by up to a quarter,
  // never shortening it, and turns it by up to 45 degrees either way.
  const float s = Uniform(0.0f, variation);
  mlVector3D v = offset * (1.0f + s);
  const float angle = mlPi * Uniform(-variation, variation);
  v = mlQuaternion(mlAxis::Z, angle).TransformVector(v);
  mlVector3D p = centre + v;
  const float r = Uniform(minJitter, maxJitter);
  Uniform(-r, r);  // the height draw, not used
  const float dy = Uniform(-r, r);
  const float dx = Uniform(-r, r);
  p.x += dx;
  p.y += dy;
  p.z = m_owner->GetPosition().z;
  return p;
}

mlVector3D gmAIMovementGoal::NextRandomPositionFromArc2(const mlVector3D& centre, const mlVector3D& offset,
                                                        float maxAngle, float lengthVariation, bool keepCentreHeight,
                                                        float minJitter, float maxJitter) {
  // Unlike the other arc, the length varies both ways, 0.25 giving 0.75 to 1.25 of the offset, and
  // the turn has its own limit, passed to the quaternion as it is.
  const float s = Uniform(-lengthVariation, lengthVariation);
  mlVector3D v = offset * (1.0f + s);
  const float angle = Uniform(-maxAngle, maxAngle);
  v = mlQuaternion(mlAxis::Z, angle).TransformVector(v);
  mlVector3D p = centre + v;
  const float r = Uniform(minJitter, maxJitter);
  Uniform(-r, r);  // the height draw, not used
  const float dy = Uniform(-r, r);
  const float dx = Uniform(-r, r);
  p.x += dx;
  p.y += dy;
  p.z = keepCentreHeight ? centre.z : m_owner->GetPosition().z;
  return p;
}
