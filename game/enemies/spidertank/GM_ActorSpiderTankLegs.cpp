// The spider tank's legs on the ground: probes under the feet, the body's tilt and the feet's goals.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Vector4D.h"
#include "foundation/maths/UT_Geometry.h"
#include "foundation/maths/UT_Interpolation.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/enemies/spidertank/GM_ActorSpiderTank.h"

namespace gmActorSpiderTankLegsImpl {

// The times (seconds into the clip) a foot is off the ground; every bound counts as planted. A window whose
// start is after its end wraps the clip's end.
struct Window {
  // Both comparisons are strict, so a time equal to a bound is planted. The left back walk window
  // {1.60, 0.32} wraps: 1.70 and 0.10 lie inside it, 0.32 and 1.00 do not.
  float start;
  float end;
  bool Contains(float t) const { return start < end ? (t > start && t < end) : (t > start || t < end); }
};
// A start below zero makes time 0 fall inside the window. With 0.0 as the start, the strict test
// would count the clip's first instant as planted.
constexpr float c_never = -1.0f;
// Rows follow the Leg enum. At 0.60 s the left front (0.05 to 0.80) and right back (0.36 to 1.38)
// are in the air while the other diagonal pair carries the body.
constexpr Window c_walkWindows[gmActorSpiderTank::c_legCount][1] = {
    {{0.05f, 0.80f}}, {{1.21f, 2.01f}}, {{1.60f, 0.32f}}, {{0.36f, 1.38f}}};
constexpr Window c_shootWindows[gmActorSpiderTank::c_legCount][2] = {
    {{1.36f, 1.80f}, {4.86f, 5.20f}},
    {{0.85f, 1.30f}, {4.46f, 4.83f}},
    {{0.50f, 0.80f}, {5.83f, 6.15f}},
    {{c_never, 0.40f}, {5.40f, 5.74f}}};

}  // namespace gmActorSpiderTankLegsImpl

// Each playing clip can veto: a foot inside a lift window of either one counts as lifted. With
// neither clip playing, every foot should be planted.
bool gmActorSpiderTank::FootShouldBeOnGround(int leg) const {
  using namespace gmActorSpiderTankLegsImpl;
  if (const anAnimationController* walk = GetController(Anim_Walk); walk != nullptr && walk->IsPlaying())
    for (const Window& w : c_walkWindows[leg])
      if (w.Contains(walk->GetTime())) return false;
  if (const anAnimationController* shoot = GetController(Anim_Shoot); shoot != nullptr && shoot->IsPlaying())
    for (const Window& w : c_shootWindows[leg])
      if (w.Contains(shoot->GetTime())) return false;
  return true;
}

// Rotates the rest tip by the body's transform, then adds its translation. Without a transform the
// body-space point is returned unchanged.
mlVector3D gmActorSpiderTank::RestTipInWorld(int leg) const {
  const anAnimationActor* actor = GetAnimationActor();
  const mlTransform* t = actor != nullptr ? actor->GetLocalToParentTransform() : nullptr;
  const mlVector3D& rest = m_legs[leg].GetRestTip();
  return t != nullptr ? t->GetTranslation() + t->GetRotation().TransformVector(rest) : rest;
}

mlVector3D gmActorSpiderTank::ProbePoint(int leg) {
  mlVector3D p = m_legs[leg].AnimatedTip();
  if (!IsPlaying(Anim_Walk) && !IsPlaying(Anim_Shoot)) p = mlInterpolate(0.5f, p, RestTipInWorld(leg));
  return p;
}

// Rebuilds the contacts and the list of ground points. The list skips feet without a hit, so an
// index into it is a leg number only when all four feet touch.
void gmActorSpiderTank::UpdateGroundPositions() {
  m_groundPoints.clear();
  for (int leg = 0; leg < c_legCount; ++leg) {
    const mlVector3D p = ProbePoint(leg);
    GroundContact& contact = m_groundContacts[leg];
    // Copied before the contact is overwritten, because the smoothing below needs last frame's
    // position.
    const GroundContact previous = contact;
    contact.onGround = false;
    contact.position = p;
    mlVector3D hit = p;
    if (!gmScriptRoutines::AdjustToGround(hit, mlVectorZ, c_probeStart, c_probeRadius)) continue;
    if ((hit - p).MagnitudeSquared() >= c_contactRangeSquared) continue;
    contact.onGround = true;
    // Halves the distance to the new hit: from height 2 to a hit at 4 it gives 3, then 3.5. A foot
    // that had no contact last frame takes the hit as it is, as there is nothing valid to blend
    // with.
    contact.position = previous.onGround && m_updatedOnce ? mlInterpolate(0.5f, hit, previous.position) : hit;
    m_groundPoints.push_back(contact.position);
  }
}

// Leans the body towards the plane through the ground points, so it has to run after
// UpdateGroundPositions. Fewer than three points define no plane, and the body then keeps its
// tilt.
void gmActorSpiderTank::UpdateActorTilt() {
  if (m_groundPoints.size() < 3) return;
  const mlVector3D a = m_groundPoints[0];
  const mlVector3D b = m_groundPoints[1];
  // With all four feet down, the two back contacts are merged into their midpoint, since a plane
  // takes only three points.
  const mlVector3D c = m_groundPoints.size() == 4 ? mlInterpolate(0.5f, m_groundPoints[2], m_groundPoints[3])
                                                  : m_groundPoints[2];
  m_tiltPoints[0] = a;
  m_tiltPoints[1] = b;
  m_tiltPoints[2] = c;
  const mlVector4D plane = utPlaneIntersectingPoints(a, b, c);
  mlVector3D n(plane.x, plane.y, plane.z);
  // The normal's sign depends on the order of the points; it is turned upwards so that the body
  // never leans towards being upside down.
  if (n.z < 0.0f) n = n * -1.0f;
  if (n.MagnitudeSquared() == 0.0f) return;
  anAnimationActor* actor = GetAnimationActor();
  const mlQuaternion r = Rotation();
  const mlTransform* t = actor->GetLocalToParentTransform();
  // The normal is taken into the body's own axes because the correction q is multiplied on the
  // right of r, that is, applied in body space.
  mlVector3D local = t != nullptr ? t->TransformVectorInverse(n) : n;
  if (!local.NormaliseSafe()) return;
  const mlQuaternion q = mlQuaternionFromVectorRotation(mlVectorZ, local);
  actor->SetOrientation(mlQuaternionInterpolate(c_tiltFactor, r, r * q, 0));
}

// Picks the point each leg's chain should reach, from this frame's contacts. A foot without
// contact follows the clip and its leg is not flagged for solving.
void gmActorSpiderTank::UpdateEffectorGoalPositions() {
  for (int leg = 0; leg < c_legCount; ++leg) {
    const mlVector3D animated = m_legs[leg].AnimatedTip();
    mlVector3D p = animated;
    // The same rule as in ProbePoint. The two must stay alike, since p is compared below with a
    // contact that was probed from that point.
    if (!IsPlaying(Anim_Walk) && !IsPlaying(Anim_Shoot)) p = mlInterpolate(0.5f, p, RestTipInWorld(leg));
    m_legSolve[leg] = false;
    const GroundContact& contact = m_groundContacts[leg];
    if (!contact.onGround) {
      m_footGoals[leg] = p;
      continue;
    }
    m_legSolve[leg] = true;
    mlVector3D g = contact.position;
    g.z -= c_plantDepth;
    // A foot below its contact goes to the ground at once, without the step limit and even inside
    // a lift window, so that it does not sink in.
    if (p.z < contact.position.z) {
      m_footGoals[leg] = g;
    } else if (FootShouldBeOnGround(leg)) {
      // The step starts from the clip's tip, not from last frame's goal, so it does not add up
      // over frames. A tip 2.0 above its contact ends 0.5 above it.
      mlVector3D goal = animated;
      utIterpolateDistLimit(animated, g, c_plantStep, goal);
      m_footGoals[leg] = goal;
    } else {
      m_footGoals[leg] = p;
    }
  }
}
