/*
 * Moves a creature along a steered path at a gallop and, when its state allows, breaks off into a
 * short sideways leap against a tree or wall. ActiveMode first lets SwitchMovementStyle start or
 * end a leap, then advances either the steering or the leaping move, never both. A leap is
 * prepared by finding a hold beside the line to the next waypoint and adding a landing further on;
 * both go into the leaping move's grab points, which must be filled before that move is started.
 * The gallop ends through SnapStop, on arrival, near an enemy ahead or when called from outside.
 */
#include "game/ai/commands/GM_GuerrillaGallop.h"

#include "animation/AN_AnimationActor.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/UT_Interpolation.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/commands/GM_GuerrillaGrabPoint.h"
#include "game/ai/commands/GM_GuerrillaLeapingMove.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_AStarSearchImmediate.h"
#include "game/ai/pathfinding/GM_EcoPathfindSectorManager.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSearchCondition.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/flow/executor/GM_Game.h"
#include "graphics/device/GX_SimulationFrameCounter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace gmGuerrillaGallopImpl {

int SimulationFrame() {
  const gmGame* game = gmGame::GetInstance();
  // Without a game object the counter comes from the global function, so the frame-spaced checks
  // below keep working.
  return game != nullptr ? game->GetSimulationFrameCounter() : gmHack_GetSimulationFrameCounter();
}

float DistanceXY(const mlVector3D& a, const mlVector3D& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}

mlVector3D TowardsBy(const mlVector3D& from, const mlVector3D& to, float limit) {
  mlVector3D out = from;
  utIterpolateDistLimit(from, to, limit, out);
  return out;
}

}  // namespace gmGuerrillaGallopImpl

gmGuerrillaGallop::gmGuerrillaGallop(gmActorSimple* actor, const gmGuerrillaGallop_StaticData* data,
                                     const utSteeringPath_StaticData* steering)
    : gmMoveCommand(actor), m_steering(steering), m_data(data) {
  // Update calls through this pointer without a null test, so it must hold a handler from
  // construction on.
  m_mode = &gmMoveCommand::NullMode;
}

void gmGuerrillaGallop::Update(float dt) {
  // Through std::invoke: the handlers are virtual (see gmMoveBiped::Update).
  std::invoke(m_mode, this, dt);
}

void gmGuerrillaGallop::RestartGallopAnim() {
  if (gmAnimationMixer* mixer = Mixer()) {
    // The loop type is set before the start so that the clip runs on for as long as the gallop
    // lasts.
    mixer->SetPlaybackType(m_data->gallopAnim, anAnimationPlaybackType_Loop);
    mixer->StartAnim(m_data->gallopAnim, c_defaultStartAnimDesc);
  }
}

void gmGuerrillaGallop::Start(utPathResult* path) {
  m_steering.Initialise(path, mlVector3DZero, 1.0f, false);
  m_mode = &gmMoveCommand::ActiveMode;
  RestartGallopAnim();
  // A new path drops any leap in progress from this command's point of view and begins with the
  // gallop.
  m_leaping = false;
  m_erraticTimer = c_never;
  StartCommand();
}

void gmGuerrillaGallop::SnapStop() {
  if (!IsActive()) return;
  // The nested leap is stopped before the gallop's own state is taken down. The stop animation
  // comes last, after the gallop clip has been stopped, and a negative index means there is none.
  if (m_leaping && m_leapingMove != nullptr) m_leapingMove->SnapStop();
  m_leaping = false;
  gmAnimationMixer* mixer = Mixer();
  if (mixer != nullptr) mixer->StopAnim(m_data->gallopAnim);
  m_mode = &gmMoveCommand::NullMode;
  if (gmActorSimple* actor = GetActor()) actor->SetGroundMode(1);
  if (mixer != nullptr && m_data->stopAnim >= 0) mixer->StartAnim(m_data->stopAnim, c_defaultStartAnimDesc);
}

void gmGuerrillaGallop::ActiveMode(float dt) {
  // The style is settled before any movement, so a leap started now gets its first update in this
  // same frame, and a leap that has just ended is followed by a gallop step without an idle frame.
  SwitchMovementStyle(dt);
  if (!m_leaping) {
    UpdateRegularMovement(dt);
  } else if (m_leapingMove != nullptr && m_leapingMove->IsActive() && !m_leapingMove->GrabPoints().empty()) {
    m_leapingMove->Update(dt);
  }
}

void gmGuerrillaGallop::SwitchMovementStyle(float dt) {
  if (m_leaping) {
    // The sequence ends as its last leap passes the end of its flight; a move that ran out of points
    // before (a leap that ended within one update) ends it too, and the gallop runs on from there.
    const gmAnimationMixer* mixer = Mixer();
    const bool lastLeapDone = m_leapingMove == nullptr || !m_leapingMove->IsActive() ||
                              (m_leapingMove->GrabPoints().size() == 1 && mixer != nullptr &&
                               mixer->GetPercent(m_leapingMove->GetCurrentAnim()) > c_lastLeapEnd);
    if (!lastLeapDone) return;
    // Setting the timer to 0 makes the creature gallop for the whole pause before it may leap
    // again.
    m_erraticTimer = 0.0f;
    if (m_leapingMove != nullptr) m_leapingMove->SnapStop();
    // The steering is not updated while leaping, so it is synchronised here before
    // UpdateRegularMovement takes the position from it again.
    m_steering.Synch();
    m_leaping = false;
    if (m_leapingMove == nullptr || !m_leapingMove->IsActive()) RestartGallopAnim();
    return;
  }
  // Once the pause has run out the timer is left alone, so a failed attempt is repeated on later
  // updates until one succeeds.
  if (m_erraticTimer <= c_erraticPause) {
    m_erraticTimer += dt;
  } else {
    TryToStartErraticMove();
  }
}

void gmGuerrillaGallop::TryToStartErraticMove() {
  gmActorSimple* actor = GetActor();
  const gmCreatureAI* creature = actor != nullptr ? actor->GetAICreature() : nullptr;
  if (creature == nullptr || !creature->IsStateFlagSet(c_erraticFlag) || m_leapingMove == nullptr) return;
  // The analysis fills the grab points that the leaping move is about to use, so it has to succeed
  // before Start. Should that move not become active, the next SwitchMovementStyle ends the leap
  // and the gallop resumes.
  if (!AnalysePotentialGrabPoints()) return;
  m_leapingMove->Start(true);
  m_leaping = true;
}

bool gmGuerrillaGallop::AnalysePotentialGrabPoints() {
  // This cheap test comes first so that the ground, tree and wall queries run only on some frames;
  // with a spacing of 10 that would be frames 0, 10, 20 and so on.
  if (gmGuerrillaGallopImpl::SimulationFrame() % c_analyseFrames != 0) return false;
  const gmPathfindSector* sector = m_steering.currentSector;
  gmActorSimple* actor = GetActor();
  if (sector == nullptr || actor == nullptr || m_leapingMove == nullptr) return false;
  const mlVector3D a = actor->GetPosition();
  if (!sector->Bounds(a)) return false;
  // The leap aims at a point pulled back from the current waypoint towards the creature, and is
  // given up if that point has no ground.
  mlVector3D b = gmGuerrillaGallopImpl::TowardsBy(m_steering.CurrentWaypoint(), a, c_targetPull);
  if (!gmScriptRoutines::AdjustToGround(b)) return false;
  // The sector's kind decides alone: a failed search for trees does not fall back to walls.
  if ((sector->GetFlags() & gmPathfindSector::SECTOR_FLAG_ECO) != 0) return LeapOnTrees(a, b, sector);
  return SimpleSideLeapOnWall(a, b);
}

bool gmGuerrillaGallop::AddLanding(const mlVector3D& a, const mlVector3D& b, const mlVector3D& m, float landing) {
  std::vector<gmGuerrillaGrabPoint>& points = m_leapingMove->GrabPoints();
  // TakeOff cleared the list, so an empty one means that neither side offered a hold.
  if (points.empty()) return false;
  // The landing is put on the ground where there is ground; it keeps its raised height elsewhere.
  mlVector3D at = gmGuerrillaGallopImpl::TowardsBy(m, b, landing);
  gmScriptRoutines::AdjustToGround(at);
  // The landing depends on the leap onto the hold, so the type is read while the hold is still the
  // last entry.
  const int type = gmGuerrillaGrabPoint::LandingLeapType(points.back().m_leapType);
  points.emplace_back(at, gmScriptRoutines::HeadingFromAB(a, b), type);
  // The list was built as hold, landing; reversed, the landing stands in front and the hold at the
  // back. SwitchMovementStyle takes a single remaining point to be the last leap.
  std::reverse(points.begin(), points.end());
  return true;
}

bool gmGuerrillaGallop::TakeOff(const mlVector3D& a, const mlVector3D& b, float maxDistance, bool horizontal,
                                mlVector3D& m, mlVector3D& side) {
  using namespace gmGuerrillaGallopImpl;
  if (m_leapingMove == nullptr) return false;
  const float distance = DistanceXY(a, b);
  // Both limits are exclusive. A refusal here leaves the outputs and the old grab points
  // untouched, so callers must return without using them.
  if (!(distance > c_minLeapDistance && distance < maxDistance)) return false;
  m = TowardsBy(a, b, c_takeOff) + mlVectorZ * c_raise;
  mlVector3D dir = b - a;
  if (horizontal) dir.z = 0.0f;
  dir.NormaliseSafe();
  // Z crossed with the travel direction points left: travelling along (1, 0, 0) gives (0, 1, 0).
  // Callers multiply by -1 for the right side.
  side = mlVectorCross(mlVectorZ, dir);
  m_leapingMove->GrabPoints().clear();
  return true;
}

bool gmGuerrillaGallop::LeapOnTrees(const mlVector3D& a, const mlVector3D& b, const gmPathfindSector* sector) {
  mlVector3D m;
  mlVector3D side;
  gmEcoPathfindSectorManager* trees = gmEcoPathfindSectorManager::s_instance;
  if (trees == nullptr || !TakeOff(a, b, c_maxTreeLeapDistance, false, m, side)) return false;
  const mlVector3D raise = mlVectorZ * c_raise;
  // The left side first; the right only when no tree stands on the left.
  for (const float sign : {1.0f, -1.0f}) {
    mlVector3D tree;
    float radius = 0.0f;
    // Only the first tree of a side is used. When the query fails or returns none, the loop goes
    // on to the other side.
    if (!trees->StartQuery(sector, m + side * (c_treeSide * sign), c_treeQueryRadius) ||
        !trees->NextTreePosition(tree, radius))
      continue;
    // The query's remaining trees are not wanted.
    while (trees->NextTreePosition(tree, radius)) {
    }
    // A tree without ground under it ends the whole attempt, even if the other side has not been
    // tried.
    if (!gmScriptRoutines::AdjustToGround(tree)) return false;
    plCollisionResult hit;
    hit.point = tree + raise;
    // A contact is made up for the tree so that it can be turned into a grab point just like a
    // wall hit. The normal points from the tree back to the path: for a tree on the left it is the
    // right-hand direction.
    hit.normal = side * -sign;
    m_leapingMove->GrabPoints().emplace_back(a, hit);
    break;
  }
  return AddLanding(a, b, m, c_treeLanding);
}

bool gmGuerrillaGallop::SimpleSideLeapOnWall(const mlVector3D& a, const mlVector3D& b) {
  mlVector3D m;
  mlVector3D side;
  if (!TakeOff(a, b, c_maxWallLeapDistance, true, m, side)) return false;
  for (const float sign : {1.0f, -1.0f}) {
    plCollisionResult hit;
    // The result is new for each side and marked as having no contact before the query fills it.
    hit.time = plCollisionResult::kNoContact;
    // The probe runs sideways from the raised take-off point, left first; the first wall hit
    // becomes the hold and ends the search.
    if (!plCollisionScene::GetIntersection(hit, m, m + side * (c_wallSide * sign), c_wallCollisionMask)) continue;
    m_leapingMove->GrabPoints().emplace_back(a, hit);
    break;
  }
  return AddLanding(a, b, m, c_wallLanding);
}

void gmGuerrillaGallop::Replan() {
  gmActorSimple* actor = GetActor();
  gmCreatureAI* creature = actor != nullptr ? actor->GetAICreature() : nullptr;
  if (creature == nullptr || !creature->IsStateFlagSet(c_replanFlag)) return;
  // Replanning needs the creature's flag and runs only on frames that are multiples of the
  // spacing, since it searches for a path within this call.
  if (gmGuerrillaGallopImpl::SimulationFrame() % c_replanFrames != 0) return;
  gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
  gmPathfinderMap* map = manager != nullptr ? manager->GetMap() : nullptr;
  gmKnowledgeModel* knows = creature->GetKnowledgeModel();
  if (map == nullptr || knows == nullptr || m_steering.pathResult == nullptr) return;
  const mlVector3D position = actor->GetPosition();
  gmPathfindSector* sector = map->GetSector3D(position, knows->LastValidSector(), 0);
  gmAStarSearchImmediate* engine = manager->GetImmediateEngine();
  if (sector == nullptr || engine == nullptr) return;
  // The conditions must be set before the search; here they keep jump portals out of the path to
  // the opponent.
  engine->GetCondition().m_flags =
      gmPathfindSearchCondition::CONDITION_DEFAULT | gmPathfindSearchCondition::CONDITION_NO_JUMP_PORTALS;
  // The search updates the very path the steering follows, so the steering is initialised again
  // when it reports success. Otherwise it carries on as it was.
  if (engine->UpdatePath(position, knows->GetOpponentPosition(), m_steering.pathResult, sector))
    m_steering.Initialise(m_steering.pathResult, mlVector3DZero, 1.0f, false);
}

void gmGuerrillaGallop::UpdateRegularMovement(float dt) {
  Replan();
  m_steering.Update(dt);
  gmActorSimple* actor = GetActor();
  anAnimationActor* node = GetAnimActor();
  mlVector3D placed = m_steering.position;
  if (node != nullptr) {
    const mlTransform* transform = node->GetLocalToParentTransform();
    // The steering decides x and y only; the height stays what the node already has, so the gallop
    // does not overwrite it.
    placed.z = transform != nullptr ? transform->GetTranslation().z : 0.0f;
    node->SetPosition(placed);
    mlQuaternion facing(mlAxis::Z, m_steering.heading);
    const gmSceneNodeHeightMapHelper* ground = actor != nullptr ? actor->GetHeightMapHelper() : nullptr;
    const gmHeightMapResultHelper* result = ground != nullptr ? ground->ResultHelper() : nullptr;
    if (result != nullptr && result->found) {
      mlVector3D up = result->groundNormal;
      // A normal facing down is flipped, so (0, 0, -1) becomes (0, 0, 1); without this the body
      // would be tilted upside down. A normal of zero length cannot be normalised and leaves the
      // body upright.
      if (up * mlVectorZ < 0.0f) up = up * -1.0f;
      if (up.NormaliseSafe()) facing = mlQuaternionFromVectorRotation(facing.TransformVectorZ(), up) * facing;
    }
    const mlQuaternion current = transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
    // The node turns a fixed fraction of the way per update, which smooths changes of heading and
    // slope. The fraction does not depend on dt.
    node->SetOrientation(mlQuaternionInterpolate(c_turnFraction, current, facing, 0));
  }
  const gmCreatureAI* creature = actor != nullptr ? actor->GetAICreature() : nullptr;
  const gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  const gmCreatureBase* enemy = knows != nullptr ? knows->GetEnemyInterest() : nullptr;
  // Within melee distance of its enemy it stops; a gallop that leads away from the enemy (out to a flanker's
  // ring) runs on, or it could never leave.
  const float melee = m_data->meleeDistance;
  const mlVector3D toEnemy = enemy != nullptr ? enemy->GetPosition() - placed : mlVector3DZero;
  // With a melee distance of 3 and the enemy at an offset of (2, 0, 0), 4 < 9 holds. Heading along
  // (1, 0, 0) the dot product is 2 and the gallop stops; heading along (-1, 0, 0) it is -2 and the
  // gallop runs on.
  const bool inMelee =
      enemy != nullptr && toEnemy.MagnitudeSquared() < melee * melee && toEnemy * m_steering.GetForwardVector() >= 0.0f;
  if (m_steering.arrived || inMelee) {
    SnapStop();
    return;
  }
  const float maxSpeed = GetMaxSpeed();
  // The clip keeps pace with the steering: at speed 6 of a maximum of 8 it plays at 0.75. The test
  // for a positive maximum guards the division.
  if (gmAnimationMixer* mixer = Mixer(); mixer != nullptr && maxSpeed > 0.0f)
    mixer->SetPlaybackSpeed(m_data->gallopAnim, m_steering.speed / maxSpeed);
}
