/*
 * Turns a path of portals into motion, update by update. Initialise attaches the path and takes
 * over the creature's state; Update then aims, gathers pushes, turns, sets the speed and moves, in
 * that order, because later steps read what earlier ones wrote. Portals are consumed from the back
 * of the path result's list, and the sector, portal and waypoint change together when one is
 * passed. Wall contact found by a move affects turning and speed in the following update.
 */
#include "game/ai/commands/UT_SteeringPath.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/UT_Geometry.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/GM_PathfindUtils.h"
#include "game/ai/pathfinding/GM_EcoPathfindSectorManager.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"

#include <algorithm>
#include <cmath>

namespace {

// The creature's data-object id; -1 for a creature made without level data.
int utSteeringPath_ObjectID(const gmCreatureBase* creature) {
  const gmInitialCreatureData* data = creature->GetInitialData();
  return data != nullptr ? data->GetObjectID() : -1;
}

// The X axis of the actor's transform, divided by the scale when that is not 1.
mlVector3D utSteeringPath_Facing(const gmCreatureBase* creature) {
  const gmActorBase* actor = creature->GetActor();
  // Without an actor there is no transform to read, so the facing comes from the creature's own
  // orientation.
  if (actor == nullptr) return creature->GetOrientation().TransformVectorX();
  const mlTransform transform = actor->GetTransform();
  mlVector3D x = transform.GetMatrix().row0;
  x.spare = 0.0f;
  const float scale = transform.GetScale();
  if (scale != 1.0f) x *= 1.0f / scale;
  return x;
}

}  // namespace

float ScaleForceForSquad(const gmCreatureAI* self, const gmCreatureAI* other) {
  if (self == nullptr || other == nullptr) return 1.0f;
  if (self->GetSquad() == nullptr || self->GetSquad() != other->GetSquad()) return 1.0f;
  const mlVector3D a = utSteeringPath_Facing(other);
  const mlVector3D b = utSteeringPath_Facing(self);
  // The dot product of the two facings runs from -1 to 1. At right angles it is 0 and the scale is
  // 1 - 0.375 = 0.625; the clamp holds the result in range when the facings are not exactly of
  // unit length.
  return std::clamp(1.0f - 0.375f * (1.0f + a * b), 0.25f, 1.0f);
}

utSteeringPath::utSteeringPath(const utSteeringPath_StaticData* data) : staticData(data) {}

const gmCreatureAI* utSteeringPath::GetCreature() const {
  return pathResult != nullptr ? pathResult->m_creature : nullptr;
}

// Read from the path result on each call, so an end moved by Initialise is seen everywhere. Before
// a path is attached it is the body's own position, which makes the distance to it 0.
mlVector3D utSteeringPath::GetDestination() const {
  return pathResult != nullptr ? pathResult->m_endPosition : position;
}

float utSteeringPath::CreatureYaw() const {
  const gmCreatureAI* creature = GetCreature();
  if (creature == nullptr) return 0.0f;
  mlQuaternion q = creature->GetOrientation();
  // Heading is the direction of travel, not of the body's front: a creature going backwards has
  // its yaw turned by half a circle.
  if (reverse) q = q * mlQuaternion(mlAxis::Z, mlPi);
  return mlEulerAnglesFromQuaternion(q).z;
}

// Needs a non-null path. The path result, sector and reverse flag are set before CreatureYaw and
// SetupNextWaypoint, which read them.
void utSteeringPath::Initialise(utPathResult* path, const mlVector3D& destinationOffset, float scale, bool backwards) {
  path->CreateOptimalPath(staticData->optimalPath);
  currentSector = path->m_startSector;
  reverse = backwards;
  pathResult = path;
  const gmCreatureAI* creature = path->m_creature;
  position = creature != nullptr ? creature->GetPosition() : path->m_startPosition;
  // The path's start is moved to where the creature stands now, which may differ from where the
  // path was requested.
  path->m_startPosition = position;
  speedScale = scale;
  // An offset of at most 0.001 on each axis counts as none. A larger one is applied only when a
  // sector is found at the path's end, since the moved end has to be clipped against that sector;
  // otherwise the end stays put.
  if (std::fabs(destinationOffset.x) > 0.001f || std::fabs(destinationOffset.y) > 0.001f ||
      std::fabs(destinationOffset.z) > 0.001f) {
    gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
    gmPathfinderMap* map = manager != nullptr ? manager->GetMap() : nullptr;
    gmPathfindSector* sector = map != nullptr ? map->GetSector3D(path->m_endPosition, nullptr, 0) : nullptr;
    if (sector != nullptr) {
      mlVector3D moved = path->m_endPosition + destinationOffset;
      sector->Clip(path->m_endPosition, moved);
      path->m_endPosition = moved;
    }
  }
  arrivalFactor = 1.0f;
  stopRequested = false;
  hitBoundary = false;
  arrived = false;
  heading = CreatureYaw();
  angularVelocity = 0.0f;
  angularAcceleration = 0.0f;
  turnRateLimit = staticData->maxTurnRate;
  turnAccelerationLimit = staticData->maxTurnAcceleration;
  const float creatureSpeed = creature != nullptr ? creature->GetVelocity().Magnitude() : 0.0f;
  speed = std::min(creatureSpeed, staticData->maxSpeed);
  acceleration = 0.0f;
  jerk = 0.0f;
  maxAccelerationNow = staticData->maxAcceleration;
  // With jerk unlimited, acceleration may jump to its limit within one update.
  maxJerk = c_unlimited;
  SetupNextWaypoint();
  boundaryFrames = 0;
}

// Takes position, heading and linear motion from the creature again. Sector, portals and turning
// state are left alone, so the path goes on from the same portal.
void utSteeringPath::Synch() {
  const gmCreatureAI* creature = GetCreature();
  if (creature == nullptr) return;
  position = creature->GetPosition();
  heading = CreatureYaw();
  speed = creature->GetVelocity().Magnitude();
  acceleration = 0.0f;
  jerk = 0.0f;
  maxAccelerationNow = staticData->maxAcceleration;
  maxJerk = c_unlimited;
}

void utSteeringPath::SynchOrientation() {
  heading = CreatureYaw();
  angularVelocity = 0.0f;
  angularAcceleration = 0.0f;
  turnRateLimit = staticData->maxTurnRate;
  turnAccelerationLimit = staticData->maxTurnAcceleration;
}

mlVector3D utSteeringPath::GetForwardVector() const {
  return mlVector3D(std::cos(heading), std::sin(heading), 0.0f);
}

float utSteeringPath::DistanceToDestinationSquared() const {
  return gmPathfindUtils::DistanceSquaredXY(position, GetDestination());
}

float utSteeringPath::StoppingDistanceSquared() const {
  // Braking distance v * v / (2 * a), squared by the return so that it compares directly with
  // DistanceToDestinationSquared. At speed 6 and acceleration 15 it is 36 / 30 = 1.2, returned as
  // 1.44.
  const float d = speed * speed / (2.0f * staticData->maxAcceleration);
  return d * d;
}

// Measured from the full scaled speed, whatever the current speed is.
float utSteeringPath::GetTimeToStop() const {
  return staticData->maxSpeed * speedScale / std::fabs(staticData->maxAcceleration);
}

// Run again on each update because the best point in the gate shifts as the body moves. With no
// portal left, the target is the destination itself.
void utSteeringPath::AimThroughGate() {
  target = GetDestination();
  if (nextPortal == nullptr) return;
  mlVector3D onPath, onGate;
  if (utClosestPointsOnLineSegments(position, beyondPortal, gateStart, gateEnd, onPath, onGate))
    target = onGate;
  else
    // A one-point gate, or a line parallel to it: the gate's point nearest what lies beyond.
    target = mlClosestPointOnLineSegmentToPoint(gateStart, gateEnd, beyondPortal);
}

void utSteeringPath::SetupNextWaypoint() {
  const std::vector<gmPathfindPortalBase*>& portals = pathResult->m_portals;
  if (portals.empty()) {
    nextPortal = nullptr;
    target = GetDestination();
    return;
  }
  // The list is stored in reverse: the last entry is the next portal to cross.
  nextPortal = portals.back();
  const std::size_t count = portals.size();
  beyondPortal = GetDestination();
  // With three portals left the next is entry 2, so the point aimed at beyond it is entry 1. With
  // one left, or too few points, the destination serves instead.
  if (count >= 2 && pathResult->m_portalPoints.size() >= count - 1) beyondPortal = pathResult->m_portalPoints[count - 2];
  const gmPathfindSector* side =
      nextPortal->GetType() == gmPathfindPortalBase::Type_Jump ? nextPortal->GetOtherSector(currentSector) : currentSector;
  mlVector3D start = mlVector3DZero;
  mlVector3D end = mlVector3DZero;
  nextPortal->GetLineSegment(side, start, end);
  // Both ends are raised to the higher one, so the portal and its gate are level.
  const float top = std::max(start.z, end.z);
  start.z = top;
  end.z = top;
  portalStart = start;
  portalEnd = end;
  const float length = (end - start).Magnitude();
  const float radius = gmCreatureDataManager::GetFloat(GetCreature(), DataElement_ApproxRadius, 1.0f);
  // The gate is the portal shortened by the creature's radius at both ends, to keep its body off
  // the posts. Length 4 and radius 1 give t = 0.25, a gate from 1 to 3. Length 1.5 gives 0.67,
  // more than half, so the gate shrinks to the midpoint, as it does for a portal of no length.
  float t = length > 0.0f ? radius / length : 0.5f;
  if (t > 1.0f - t) t = 0.5f;
  gateStart = start + (end - start) * t;
  gateEnd = start + (end - start) * (1.0f - t);
  AimThroughGate();
}

void utSteeringPath::Update(float dt) {
  const float d2 = DistanceToDestinationSquared();
  const float radius = staticData->influenceRadius;
  // Falls from 1 to 0 inside the influence radius: 3 away with a radius of 6 gives 0.5. Outside
  // the radius the last value is kept.
  if (d2 < radius * radius) arrivalFactor = std::min(1.0f, std::sqrt(d2) / radius);
  // The default radius of -1 turns this early arrival off. When it applies, the body is not moved
  // in this update.
  if (staticData->arriveRadius > 0.0f && d2 < staticData->arriveRadius * staticData->arriveRadius) {
    arrived = true;
    return;
  }
  AimThroughGate();
  UpdateForces();
  UpdateOrientation(dt);
  UpdateSpeed(dt);
  UpdatePosition(dt);
}

void utSteeringPath::UpdateForces() {
  forceWeight = 0.0f;
  // After too many updates in a row against a wall, pushes are ignored so that the body can head
  // straight for its waypoint.
  if (boundaryFrames >= c_boundaryFramesLimit) return;
  const mlVector3D probe = position + GetForwardVector() * staticData->forceLookAhead;
  forceWeight = CalculateForce(probe, forceDirection, yielding);
  if (currentSector != nullptr && currentSector->Bounds(position)) {
    mlVector3D v = forceDirection * forceWeight;
    // Only the strength is taken from the clipped push; the direction stays as calculated.
    if (currentSector->ClipRelative(position, v)) forceWeight = v.Magnitude();
  }
}

// Creatures go first, then the player, then trees, all sharing the same few slots, so later
// obstacles are dropped once these are full. The result is a unit direction and a weight of at
// most 1, or zero for both when nothing pushes or the pushes cancel out.
float utSteeringPath::CalculateForce(const mlVector3D& probe, mlVector3D& direction, bool& yieldingOut) {
  for (Force& slot : forces) slot.used = false;
  const std::uint64_t mask = staticData->avoidCreatureTypes;
  const gmCreatureAI* self = GetCreature();
  if (mask != utSteeringPath_StaticData::c_avoidNobody) {
    float side = 0.0f;
    const float lookAhead = staticData->velocityLookAheadTime;
    if ((mask & gmCreatureAI::CREATURE_TYPE_AI_MASK) != 0) {
      const auto* bike = self != nullptr && self->IsOfCreatureType(c_jetBikeType)
                             ? dynamic_cast<const gmCreatureJetBike*>(self)
                             : nullptr;
      const int selfID = self != nullptr ? utSteeringPath_ObjectID(self) : -1;
      for (gmCreatureBase* c = gmCreatureSystem::GetFirstActiveAICreature(); c != nullptr;
           c = gmCreatureSystem::GetNextActiveAICreature()) {
        if (c == self) continue;
        if (bike != nullptr && bike->IsMountedRider(c)) continue;
        if (!c->IsOfCreatureType(mask)) continue;
        const mlVector3D predicted = c->GetPosition() + c->GetVelocity() * lookAhead;
        const float radius = gmCreatureDataManager::GetFloat(c, DataElement_ApproxRadius, 1.0f);
        const float f = AddForce(probe, predicted, radius, ScaleForceForSquad(self, dynamic_cast<const gmCreatureAI*>(c)));
        if (f > 0.0f) {
          // The object ids settle who gives way, so that two creatures with different ids do not
          // both slow down for each other. With id 12 against 7 and a strength of 0.4, side drops
          // by 0.4 and this creature yields; the other adds its share and keeps going.
          if (selfID < utSteeringPath_ObjectID(c))
            side += f;
          else
            side -= f;
        }
      }
    }
    if ((mask & utSteeringPath_StaticData::c_playerType) != 0) {
      if (const gmCreatureBase* player = gmPlayerManager::GetPlayerCreature(0)) {
        const mlVector3D predicted = player->GetPosition() + player->GetVelocity() * lookAhead;
        // The player counts on the positive side: he pushes the creature aside but, alone, does
        // not make it yield.
        side += AddForce(probe, predicted, c_playerRadius, 1.0f);
      }
    }
    yieldingOut = side < 0.0f;
  }
  if (staticData->avoidTrees && currentSector != nullptr && currentSector->IsFlagSet(gmPathfindSector::SECTOR_FLAG_ECO)) {
    gmEcoPathfindSectorManager* trees = gmEcoPathfindSectorManager::s_instance;
    if (trees != nullptr && trees->StartQuery(currentSector, probe, c_treeQueryExtra + staticData->influenceRadius)) {
      mlVector3D tree;
      float treeRadius = 0.0f;
      while (trees->NextTreePosition(tree, treeRadius)) AddForce(probe, tree, treeRadius, 1.0f);
    }
  }
  // Slots fill from the front, so an empty first slot means there was no push.
  if (forces[0].used) {
    mlVector3D sum = mlVector3DZero;
    for (const Force& slot : forces)
      if (slot.used) sum += slot.force;
    const float length = sum.Magnitude();
    if (length > 0.0f) {
      direction = sum * (1.0f / length);
      return std::min(length, 1.0f);
    }
  }
  direction = mlVector3DZero;
  return 0.0f;
}

float utSteeringPath::AddForce(const mlVector3D& from, const mlVector3D& obstacle, float radius, float scale) {
  const float range = staticData->influenceRadius;
  const float d2 = gmPathfindUtils::DistanceSquaredXY(obstacle, from);
  if (d2 >= range * range) return 0.0f;
  const float d = std::sqrt(d2);
  // At the very same point there is no direction to push in, and dividing by d would fail.
  if (d <= 0.0f) return 0.0f;
  const float clearance = std::max(0.01f, d - radius);
  // Grows with the square of the closeness: range 6, distance 4 and radius 1 leave a clearance of
  // 3 and a strength of 9 / 36 = 0.25, before scaling.
  const float strength = (range - clearance) * (range - clearance) / (range * range) * scale;
  for (Force& slot : forces) {
    if (slot.used) continue;
    slot.obstaclePosition = obstacle;
    slot.force = mlVector3D((from.x - obstacle.x) / d * strength, (from.y - obstacle.y) / d * strength, 0.0f);
    slot.clearance = clearance;
    slot.used = true;
    break;
  }
  // Returned even when no slot was free, so the obstacle still counts in the caller's decision to
  // yield.
  return strength;
}

// At full speed and this turn rate the body can only follow circles of radius r or wider. A
// destination inside the circle touching it on the left or right cannot be reached by steady
// turning.
bool utSteeringPath::DestinationReachable(float turnRate) const {
  const float r = staticData->maxSpeed / turnRate;
  const mlVector3D left(-std::sin(heading), std::cos(heading), 0.0f);
  const mlVector3D destination = GetDestination();
  const float r2 = r * r;
  return gmPathfindUtils::DistanceSquaredXY(destination, position + left * r) >= r2 &&
         gmPathfindUtils::DistanceSquaredXY(destination, position - left * r) >= r2;
}

void utSteeringPath::UpdateOrientation(float dt) {
  const mlVector3D toTarget = target - position;
  float desired = mlAngleNormalise(std::atan2(toTarget.y, toTarget.x));
  // The push bends the heading by the product of both factors, so it fades near the destination:
  // 0.5 and 0.6 give a fraction of 0.3.
  if (forceWeight > 0.0f)
    desired = mlAngleNormalise(
        mlAngleInterpolate(arrivalFactor * forceWeight, desired, std::atan2(forceDirection.y, forceDirection.x)));
  float rateLimit = staticData->maxTurnRate;
  float accelLimit = staticData->maxTurnAcceleration;
  if (hitBoundary && !staticData->limitSpeedByTurningCircle) rateLimit *= 2.0f;
  if (arrivalFactor < 1.0f) accelLimit = c_unlimited;
  turnRateLimit = rateLimit;
  turnAccelerationLimit = accelLimit;
  // Kinds that slow down for tight turns keep their turn rate; the others turn faster instead. At
  // maximum speed 6 and rate 2, a destination 2 to the left lies inside the circle of radius 3,
  // and still inside at rate 4, but not at 8.
  if (!staticData->limitSpeedByTurningCircle) {
    // Bounded: a rate of 0 (or one that cannot grow any more) would double for ever.
    for (int i = 0; i < c_maxTurnRateDoublings && rateLimit > 0.0f && std::isfinite(rateLimit * 2.0f) &&
                    !DestinationReachable(rateLimit);
         ++i) {
      rateLimit *= 2.0f;
      turnRateLimit = rateLimit;
      turnAccelerationLimit = c_unlimited;
    }
  }
  if (dt > c_minDt) {
    const float error = mlAngleNormalise(desired - heading);
    // Asks for the acceleration that would close the whole error in this one update, then limits
    // it. The division by dt twice is why tiny time steps are skipped.
    angularAcceleration =
        std::clamp((error / dt - angularVelocity) / dt, -turnAccelerationLimit, turnAccelerationLimit);
    angularVelocity = std::clamp(angularVelocity + angularAcceleration * dt, -turnRateLimit, turnRateLimit);
    heading += angularVelocity * dt;
    angularVelocity = mlAngleNormalise(angularVelocity);
    heading = mlAngleNormalise(heading);
  }
}

// Only the first matching case slows the body: wall contact, then yielding, then the turning
// circle. A stop request overrides them all, but the speed still falls within the acceleration
// limit.
void utSteeringPath::UpdateSpeed(float dt) {
  float desired = staticData->maxSpeed * speedScale;
  if (hitBoundary) {
    desired *= 1.0f - staticData->slowFraction;
  } else if (yielding) {
    desired = (0.5f + 0.5f * arrivalFactor) * desired * (1.0f - staticData->slowFraction * forceWeight);
  } else if (staticData->limitSpeedByTurningCircle) {
    mlVector3D f = GetForwardVector();
    f.z = 0.0f;
    f.NormaliseSafe();
    mlVector3D t = target - position;
    t.z = 0.0f;
    const float dist = t.Magnitude();
    t.NormaliseSafe();
    const float c = f.x * t.x + f.y * t.y;
    float step = 0.0f;
    // The circle that leaves along the heading and passes through the target has radius dist / (2
    // * sin), and turn rate times radius is the speed that follows it. At distance 4, 30 degrees
    // off and rate 2, that is 4 * 2 = 8. A target about 80 degrees or more to the side gives 0, so
    // the body turns before it goes.
    if (c > 0.18f)
      step = std::min(desired * dt, dt * staticData->maxTurnRate * dist / (2.0f * std::sqrt(std::max(0.0f, 1.0f - c * c))));
    desired = dt > 0.0f ? step / dt : 0.0f;
  }
  if (stopRequested) desired = 0.0f;
  const gmCreatureAI* creature = GetCreature();
  if (creature != nullptr && creature->IsOfCreatureType(c_jetBikeType)) desired = SlowForSectorBoundaryTurnLimitation(desired);
  if (dt > c_minDt) {
    jerk = std::clamp(((desired - speed) / dt - acceleration) / dt, -maxJerk, maxJerk);
    acceleration = std::clamp(acceleration + jerk * dt, -maxAccelerationNow, maxAccelerationNow);
    speed += acceleration * dt;
  }
}

// Relies on turnRateLimit, which UpdateOrientation sets earlier in the same update. Within about
// 10 degrees of the target no slowing is needed. With room for a radius of 4 at turn rate 1, a
// desired speed of 6 is cut to 0.8 * 4 = 3.2.
float utSteeringPath::SlowForSectorBoundaryTurnLimitation(float desiredSpeed) const {
  if (currentSector == nullptr || !currentSector->Bounds(position)) return desiredSpeed;
  const mlVector3D forward = GetForwardVector();
  mlVector3D toTarget = target - position;
  toTarget.NormaliseSafe();
  const float cosine = std::clamp(forward * toTarget, -1.0f, 1.0f);
  if (std::acos(cosine) <= 0.1745f) return desiredSpeed;
  mlVector3D side(-std::sin(heading), std::cos(heading), 0.0f);
  if (!utSideOfLineSegment2D(target, position, position + forward)) side *= -1.0f;
  const float r =
      GetMaxTurningCircleRadius(position, side, forward, currentSector, target, 100.0f, nextPortal);
  if (turnRateLimit > 0.0f && r < desiredSpeed / turnRateLimit) return 0.8f * r * turnRateLimit;
  return desiredSpeed;
}

float utSteeringPath::GetMaxTurningCircleRadius(const mlVector3D& from, const mlVector3D& side, const mlVector3D& forward,
                                                const gmPathfindSector* sector, const mlVector3D& towards,
                                                float maxRadius, const gmPathfindPortalBase* ignoredPortal) {
  float low = 0.0f;
  float high = maxRadius;
  float r = maxRadius * 0.5f;
  // Halves the interval ten times, so a maxRadius of 100 is settled to about 0.1. Returning the
  // lower bound gives a radius that was found to fit, or 0.
  for (int i = 0; i < 10; ++i) {
    const mlVector3D centre = from + side * r;
    mlVector3D out;
    const float q =
        sector->ClosestBoundaryDistanceSquaredXY_WithinArc(centre, from, from + forward, towards, out, ignoredPortal);
    if (q >= c_unlimited) return maxRadius;
    if (q > r * r)
      low = r;
    else
      high = r;
    r = (low + high) * 0.5f;
  }
  return low;
}

// Needs a next portal. The new sector is looked up before SetupNextWaypoint replaces nextPortal,
// and the points are trimmed so that they never outnumber the portals left.
void utSteeringPath::PassPortal() {
  currentSector = nextPortal->GetOtherSector(currentSector);
  pathResult->m_portals.pop_back();
  if (pathResult->m_portalPoints.size() > pathResult->m_portals.size()) pathResult->m_portalPoints.pop_back();
  SetupNextWaypoint();
  if (currentSector != nullptr && !currentSector->BoundsXY(position))
    position = currentSector->MovePointInside2(currentSector->ApproxPosition(), position);
}

void utSteeringPath::UpdatePosition(float dt) {
  hitBoundary = false;
  const float step = speed * dt;
  const mlVector3D old = position;
  mlVector3D next = old + GetForwardVector() * step;
  // The goal is the nearest point of the whole portal, not of the narrowed gate, so a body pushed
  // off its aim can still cross.
  const mlVector3D goal =
      nextPortal != nullptr ? mlClosestPointOnLineSegmentToPoint(portalStart, portalEnd, old) : GetDestination();
  // A goal closer than this step is taken exactly, and the rest of the step is dropped.
  if (gmPathfindUtils::DistanceSquaredXY(old, goal) < step * step) {
    position = goal;
    if (nextPortal != nullptr) {
      PassPortal();
      arrived = false;
    } else {
      arrived = true;
    }
  } else if (nextPortal != nullptr &&
             utSideOfLineSegment2D(next, old, portalStart) != utSideOfLineSegment2D(next, old, portalEnd) &&
             utSideOfLineSegment2D(old, portalStart, portalEnd) != utSideOfLineSegment2D(next, portalStart, portalEnd)) {
    position = next;
    PassPortal();
    arrived = false;
  } else {
    if (currentSector != nullptr && currentSector->BoundsXY(old) && !currentSector->BoundsXY(next)) {
      hitBoundary = true;
      ++boundaryFrames;
      // A step ending in the triangle between the body and the portal is on its way out and is not
      // pushed back, though it still counts as wall contact.
      const bool intoPortal = nextPortal != nullptr && gmScriptRoutines::PointInsideTriangle2D(next, portalStart, portalEnd, old);
      if (!intoPortal) next = currentSector->MovePointInside2(old, next);
    }
    position = next;
  }
  // The count covers consecutive updates only; one without contact brings avoidance back.
  if (!hitBoundary) boundaryFrames = 0;
}

// All eight parameters are floats, so arguments in the wrong order still compile.
utSteeringPath_StaticData* utSteeringPath_StaticData::New(float speed, float acceleration, float turnRate,
                                                          float turnAcceleration, float lookAhead, float slow,
                                                          float radius, float velocityLookAhead) {
  auto* s = new utSteeringPath_StaticData();
  s->maxSpeed = speed;
  s->maxAcceleration = acceleration;
  s->maxTurnRate = turnRate;
  s->maxTurnAcceleration = turnAcceleration;
  s->forceLookAhead = lookAhead;
  s->slowFraction = slow;
  s->influenceRadius = radius;
  s->velocityLookAheadTime = velocityLookAhead;
  return s;
}
