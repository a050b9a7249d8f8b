/*
 * Lists the points on nearby creatures that the player could aim at and picks a creature from
 * them. UpdateTargets rebuilds the list and stores the player's point and radius, which DistanceTo
 * then uses for the current target, so it must run before distances mean anything. The picking
 * methods read the list without changing it. Creatures are held by plain pointer, so the list and
 * the current target are good only while those creatures live.
 */
#include "game/player/GM_MorphonTargetList.h"

#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/GM_CreatureBase.h"

#include <algorithm>
#include <cmath>

namespace gmMorphonTargetListImpl {
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// The conjugate is the inverse only for a quaternion of length 1.
mlQuaternion Conjugate(const mlQuaternion& q) {
  return mlQuaternion(q.w, -q.x, -q.y, -q.z);
}

// Brings an angle into -pi to pi, both ends included: 4.0 becomes about -2.28.
float Wrap(float angle) {
  while (angle > kPi) angle -= kTwoPi;
  while (angle < -kPi) angle += kTwoPi;
  return angle;
}

mlVector3D Unit(mlVector3D v) {
  // A zero vector is returned as it is, since it has no direction to scale. A point exactly at the
  // eye therefore gets angles of 0.
  if (v.MagnitudeSquared() > 0.0f) v.Normalise();
  return v;
}

// The collision radius of a creature's actor: 0 without an actor or a collision body.
float Radius(const gmCreatureBase* creature) {
  const gmActorBase* actor = creature != nullptr ? creature->GetActor() : nullptr;
  return actor != nullptr ? actor->GetCollisionRadius() : 0.0f;
}
}  // namespace gmMorphonTargetListImpl

float gmMorphonTargetList::DistanceTo(const gmCreatureBase& creature) const {
  mlVector3D point = mlVector3DZero;
  creature.GetTargetPosition(0, point);
  // The gap between the two bodies rather than their centres: points 10 apart with radii 1 and 2
  // give 7. It turns negative when they overlap. UpdateTargets uses the same formula, so both
  // distances agree.
  return (m_playerPoint - point).Magnitude() - (gmMorphonTargetListImpl::Radius(&creature) + m_playerRadius);
}

void gmMorphonTargetList::UpdateTargets(float range, const Viewer& viewer,
                                        const std::vector<gmCreatureBase*>& creatures) {
  using namespace gmMorphonTargetListImpl;
  m_targets.clear();
  m_playerPoint = viewer.targetPoint;
  m_playerRadius = Radius(viewer.player);
  const mlQuaternion aimInverse = Conjugate(viewer.aim);
  const mlQuaternion cameraInverse = Conjugate(viewer.camera);
  const mlQuaternion frameInverse = Conjugate(viewer.frameRotation);
  const mlVector3D eye = viewer.position + mlVector3D(0.0f, 0.0f, viewer.eyeHeight);
  const float playerRadius = m_playerRadius;
  for (gmCreatureBase* creature : creatures) {
    if (creature == nullptr) continue;
    const std::uint64_t type = creature->GetCreatureType();
    if (type == c_typePlayer || type == c_typeCompanion) continue;
    mlVector3D point = mlVector3DZero;
    creature->GetTargetPosition(0, point);
    const float d = (viewer.targetPoint - point).Magnitude() - (Radius(creature) + playerRadius);
    // Written as a negation so that a distance that is not a number is left out too. A creature
    // exactly at the range is also left out.
    if (!(d < range)) continue;
    const int count = creature->GetTargetPositionCount();
    for (int i = 0; i < count; ++i) {
      mlVector3D target = mlVector3DZero;
      creature->GetTargetPosition(i, target);
      // The offset from the eye is first taken out of the frame's rotation, then out of the aim's
      // or the camera's, so angle 0 means straight along the X axis of each.
      const mlVector3D local = frameInverse.TransformVector(target - eye);
      const mlVector3D f = Unit(aimInverse.TransformVector(local));
      const mlVector3D e = Unit(cameraInverse.TransformVector(local));
      MorphonTarget entry;
      entry.creature = creature;
      entry.targetPositionIndex = i;
      entry.aimAngle = Wrap(std::atan2(f.y, f.x));
      entry.cameraAngle = Wrap(std::atan2(e.y, e.x));
      // Elevation is measured from the aim even when a pick goes by the camera angle.
      entry.elevation = std::atan2(f.z, std::sqrt(f.x * f.x + f.y * f.y));
      // All points of a creature carry the same distance, measured to its target position 0.
      entry.distance = d;
      m_targets.push_back(entry);
    }
  }
  // Stable, so points at equal angles stay in the order of the creatures.
  std::stable_sort(m_targets.begin(), m_targets.end(), MorphonTarget::Compare);
  // Refreshed even if the current target is out of range and has no entry in the list. It is read
  // here, so it must be cleared through SetCurrentTarget before its creature is destroyed.
  if (m_currentTarget != nullptr) m_currentTargetDistance = DistanceTo(*m_currentTarget);
}

void gmMorphonTargetList::SetCurrentTarget(gmCreatureBase* target) {
  m_currentTarget = target;
  m_currentTargetDistance = target != nullptr ? DistanceTo(*target) : 0.0f;
}

bool gmMorphonTargetList::Qualifies(const MorphonTarget& target, float range, float maxAngle, float maxElevation,
                                    bool useCamera) const {
  if (target.creature == nullptr) return false;
  const gmActorBase* actor = target.creature->GetActor();
  if (actor == nullptr || !(actor->GetHealth() > 0.0f)) return false;
  const float h = useCamera ? target.cameraAngle : target.aimAngle;
  // The limits are inclusive here, unlike the strict range test in UpdateTargets.
  return std::fabs(h) <= maxAngle && std::fabs(target.elevation) <= maxElevation && target.distance <= range;
}

bool gmMorphonTargetList::AvailableTarget(float range, float maxAngle, float maxElevation, bool useCamera) const {
  for (const MorphonTarget& target : m_targets) {
    if (Qualifies(target, range, maxAngle, maxElevation, useCamera)) return true;
  }
  return false;
}

gmCreatureBase* gmMorphonTargetList::PickTarget(float range, float maxAngle, float maxElevation,
                                                bool useCamera) const {
  // Starts above the largest possible angle, pi, so the first qualifying point is taken. The
  // strict comparison below keeps the earlier entry on a tie: of -0.2 and 0.2, the sort puts -0.2
  // first and it wins.
  float best = gmMorphonTargetListImpl::kTwoPi;
  gmCreatureBase* choice = nullptr;
  for (const MorphonTarget& target : m_targets) {
    if (!Qualifies(target, range, maxAngle, maxElevation, useCamera)) continue;
    const float h = std::fabs(useCamera ? target.cameraAngle : target.aimAngle);
    if (h < best) {
      best = h;
      choice = target.creature;
    }
  }
  return choice;
}

gmCreatureBase* gmMorphonTargetList::PickTargetByAimDirection(float range, float minCosine, const mlVector3D& origin,
                                                              const mlVector3D& forward) const {
  // An empty list gives null even when a current target is set.
  if (m_targets.empty()) return nullptr;
  if (m_currentTarget != nullptr && m_currentTarget->GetCreatureType() != c_typeDropShip &&
      m_currentTargetDistance < range)
    return m_currentTarget;
  float best = minCosine;
  gmCreatureBase* choice = nullptr;
  for (const MorphonTarget& target : m_targets) {
    if (target.creature == nullptr) continue;
    const gmActorBase* actor = target.creature->GetActor();
    if (actor == nullptr || !(actor->GetHealth() > 0.0f) || !(target.distance < range)) continue;
    mlVector3D direction = target.creature->GetPosition() - origin;
    if (direction.MagnitudeSquared() > 0.0f) direction.Normalise();
    // The cosine of the angle between the two, provided `forward` has length 1. With minCosine at
    // 0.9, a creature at 0.95 can be chosen and one at exactly 0.9 cannot. It goes by the
    // creature's position, not its target points.
    const float alignment = forward * direction;
    if (alignment > best) {
      best = alignment;
      choice = target.creature;
    }
  }
  return choice;
}
