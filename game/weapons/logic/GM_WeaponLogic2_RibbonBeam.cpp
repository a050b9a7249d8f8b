/*
 * Grows a beam from the muzzle and, once it touches a creature, keeps it as a chain of curves from
 * creature to creature. Set places the muzzle before Update, which looks at slot 0 alone: without
 * a creature there the beam is free, with one the whole chain is run. A locked frame first drops
 * lost links and re-anchors the rest, then bends the curves, tests them and splits a link that
 * touches a new creature. Slots are kept packed from 0, so inserting and removing shift the later
 * ones, while the bends stay with their slot.
 */
#include "game/weapons/logic/GM_WeaponLogic2_RibbonBeam.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSubEntity.h"
#include "foundation/maths/UT_HermiteCurveSegment.h"
#include "game/actors/GM_CreatureBase.h"

#include <algorithm>
#include <cmath>

namespace gmWeaponLogic2_RibbonBeamImpl {

// The pointer must have been stored as a gmTakeDamageBase, because a void pointer can be cast back
// only to the type it came from. The dynamic cast then gives null for a damage taker that is no
// creature.
gmCreatureBase* CreatureOf(void* userData) {
  return userData != nullptr ? dynamic_cast<gmCreatureBase*>(static_cast<gmTakeDamageBase*>(userData)) : nullptr;
}

// One matching bit is enough, so a mask of several kinds asks for either of them; no material
// matches nothing.
bool Has(const plCollisionMaterial* material, int bits) {
  return material != nullptr && (material->typeAttributes & bits) != 0;
}

// A unit vector, or zero for one too short to have a direction.
mlVector3D Direction(mlVector3D v) {
  if (!v.NormaliseSafe()) return mlVector3DZero;
  return v;
}

// Turns the x axis onto the way between the points. The length must be their real distance, as it
// is what makes the direction a unit vector.
mlQuaternion RotationAlong(const mlVector3D& from, const mlVector3D& to, float length) {
  // A part of no length has no direction: it keeps the identity rather than dividing by zero.
  if (!(length > 1e-6f)) return mlQuaternionIdentity;
  return mlQuaternionFromVectorRotation(mlVectorX, (to - from) * (1.0f / length));
}

// Whether the chain keeps a creature: active or suspended, and alive.
bool Holds(const gmCreatureBase* creature) {
  return creature->IsStatus(gmWeaponLogic2_RibbonBeam::c_heldStatus) && creature->GetCurrentHealth() > 0.0f;
}

// The first target position of a creature, or where it stands when it names none.
mlVector3D AnchorOf(const gmCreatureBase* creature) {
  mlVector3D at = creature->GetPosition();
  creature->GetTargetPosition(0, at);
  return at;
}

}  // namespace gmWeaponLogic2_RibbonBeamImpl

gmWeaponLogic2_RibbonBeam::Segment::Segment() {
  Clear();
}

void gmWeaponLogic2_RibbonBeam::Segment::Clear() {
  start = {mlVector3DZero, mlVector3DZero};
  end = {mlVector3DZero, mlVector3DZero};
  startBend = mlVector3DZero;
  endBend = mlVector3DZero;
  hitPoint = mlVector3DZero;
  rotation = mlQuaternionIdentity;
  active = false;
  length = 0.0f;
  // -1 stands for no hit, and UpdateFree compares with it exactly; real fractions start at 0.
  hitFraction = -1.0f;
  hitMaterial = nullptr;
  hitEntity = nullptr;
  hitSubEntity = nullptr;
  lockedCreature = nullptr;
  worldHitCount = 0;
}

// The hit material, entity and sub-entity stay behind as well, so they tell of the slot's last
// test and not of the segment that has moved in.
void gmWeaponLogic2_RibbonBeam::Segment::CopyChainFields(const Segment& other) {
  start = other.start;
  end = other.end;
  rotation = other.rotation;
  active = other.active;
  length = other.length;
  hitFraction = other.hitFraction;
  lockedCreature = other.lockedCreature;
  worldHitCount = other.worldHitCount;
}

// Needs the end positions of this frame, as the chord is taken from them. At 60 frames a second k
// is 0.005, so a bend of 100 fades to 99.5 in one frame.
void gmWeaponLogic2_RibbonBeam::Segment::Update(float dt, const mlQuaternion&) {
  const mlVector3D chord = (end.position - start.position) * 0.333f;
  const float k = c_bendDecayPerSecond * dt;
  startBend = mlInterpolate(k, startBend, mlVector3DZero);
  endBend = mlInterpolate(k, endBend, mlVector3DZero);
  start.tangent = chord + startBend;
  end.tangent = chord + endBend;
}

// The source's curve is built before anything is written. The creature belongs to the far end, so
// a part cut short of it ends on none until the caller names one; the bends are left alone.
void gmWeaponLogic2_RibbonBeam::Segment::CopyFrom(const Segment& source, float from, float to) {
  const utHermiteCurveSegment curve(source.start, source.end);
  start = curve[from];
  end = curve[to];
  length = mlDistanceBetween(end.position, start.position);
  rotation = gmWeaponLogic2_RibbonBeamImpl::RotationAlong(start.position, end.position, length);
  active = source.active;
  hitFraction = -1.0f;
  worldHitCount = source.worldHitCount;
  lockedCreature = to == 1.0f ? source.lockedCreature : nullptr;
}

bool gmWeaponLogic2_RibbonBeam::Segment::DetectCollision(int subdivisions, float* fraction, gmCreatureBase* ignore,
                                                         gmCreatureBase** creature, const gmCreatureBase* owner) {
  using gmWeaponLogic2_RibbonBeamImpl::Direction;
  // Set before the length test, so that a segment too short to be tested also reads as not hit.
  hitFraction = -1.0f;
  if (length < c_minimumLength) return false;
  const utHermiteCurveSegment curve(start, end);
  const float step = 1.0f / static_cast<float>(subdivisions + 1);
  mlVector3D startGather = mlVector3DZero;
  mlVector3D endGather = mlVector3DZero;
  bool worldHit = false;
  // What the last hit of the curve met. A quarter that meets nothing keeps an earlier quarter's (clearing it
  // there would leave the hit fraction of a hit whose material is gone, and a strand that stops on a mine's
  // detector short of its last quarter would never set the mine off).
  hitMaterial = nullptr;
  hitEntity = nullptr;
  hitSubEntity = nullptr;
  for (int k = 0; k <= subdivisions; ++k) {
    // With 3 subdivisions a step is 0.25; a hit at 0.4 of the third line (k = 2) gives a fraction
    // of 0.5 + 0.4 x 0.25 = 0.6 of the curve.
    const float t = static_cast<float>(k) * step;
    const utHermiteBase::Point a = curve[t];
    const mlVector3D b = curve.PositionAtTime(t + step);
    float f = 0.0f;
    mlVector3D point = mlVector3DZero;
    mlVector3D normal = mlVector3DZero;
    gmCreatureBase* met = nullptr;
    const plCollisionMaterial* material = nullptr;
    plCollisionEntity* entity = nullptr;
    plCollisionSubEntity* subEntity = nullptr;
    if (!LineDetection(a.position, b, &f, &point, &normal, &material, &entity, &subEntity, &met, owner)) continue;
    // A creature the chain would drop at once (dead or gone) is not there for the beam: neither locked nor hit.
    if (met != nullptr && met != ignore && met != lockedCreature && !gmWeaponLogic2_RibbonBeamImpl::Holds(met))
      continue;
    hitMaterial = material;
    hitEntity = entity;
    hitSubEntity = subEntity;
    hitFraction = t + f * step;
    hitPoint = point;
    if (met != nullptr) {
      // The creature the segment starts from or already ends on is recorded as a hit, but it
      // neither splits nor bends the segment.
      if (met == ignore || met == lockedCreature) continue;
      *creature = met;
      *fraction = hitFraction;
      // Returning here drops the bends gathered from earlier quarters, since the caller is about
      // to cut the curve.
      return true;
    }
    ++worldHitCount;
    // The two ends get the normal with opposite signs because a Hermite curve bows towards its
    // start tangent and away from its end tangent: both then push the middle out along the normal.
    if (hitFraction <= 0.666f) {
      startGather = startGather + normal + Direction(a.tangent);
      endGather = endGather - normal;
    } else if (hitFraction <= 1.0f) {
      startGather = startGather + normal;
      endGather = endGather - normal;
    }
    worldHit = true;
  }
  if (!worldHit) {
    worldHitCount = std::max(0, worldHitCount - 1);
    return false;
  }
  // The gathered directions are made unit length, so the push depends on the segment's length and
  // not on the number of hits. A segment 50 long gains 5 a frame at each end; grazing the same way
  // at 60 frames a second it passes the limit of 140 after about half a second.
  startBend = startBend + Direction(startGather) * (0.1f * length);
  endBend = endBend + Direction(endGather) * (0.1f * length);
  return false;
}

bool gmWeaponLogic2_RibbonBeam::Segment::LineDetection(const mlVector3D& a, const mlVector3D& b, float* fraction,
                                                       mlVector3D* point, mlVector3D* normal,
                                                       const plCollisionMaterial** material,
                                                       plCollisionEntity** entity, plCollisionSubEntity** subEntity,
                                                       gmCreatureBase** creature, const gmCreatureBase* owner) {
  using namespace gmWeaponLogic2_RibbonBeamImpl;
  const mlVector3D d = a - b;
  // Tested on each axis. It also keeps the length used as a divisor further down away from zero.
  if (d.x > -0.01f && d.x < 0.01f && d.y > -0.01f && d.y < 0.01f && d.z > -0.01f && d.z < 0.01f) return false;

  // The ignore mask is shared by the whole scene, so the destructor puts it back on whichever
  // return is taken.
  struct IgnoreMask {
    int saved = plCollisionScene::s_geometryIgnoreMask;
    IgnoreMask() { plCollisionScene::s_geometryIgnoreMask |= c_geometryIgnoreBit; }
    ~IgnoreMask() { plCollisionScene::s_geometryIgnoreMask = saved; }
  } mask;

  *creature = nullptr;
  // The nearest body the line meets; one that names no kind of body the beam takes (the firer's own among
  // them) is passed through and the line tested on from just beyond it.
  const float length = std::sqrt(d.MagnitudeSquared());
  mlVector3D from = a;
  float start = 0.0f;
  for (int pass = 0; pass < c_maxPassThroughs && start < 1.0f; ++pass) {
    plCollisionEntity* hit = nullptr;
    plCollisionSubEntity* sub = nullptr;
    float t = 1.0f;
    if (!plCollisionManager::TestLine(hit, t, from, b, c_entityTypes, owner, &sub) || (hit == nullptr && sub == nullptr))
      break;
    if (!(t <= 1.0f)) break;
    // t counts along the rest of the line, from `from` to b, and has to be brought back to the
    // whole line: with start 0.5 and t 0.4 the hit lies at 0.5 + 0.5 x 0.4 = 0.7.
    const float whole = start + (1.0f - start) * t;
    // Beside the curve where it met the body: a creature's hit names no point of its own.
    const mlVector3D along = mlInterpolate(whole, a, b);
    // A sub-entity's own material goes before its body's. Without a sub-entity `hit` cannot be
    // null here, as the test above has ended the loop when both are.
    const plCollisionMaterial* struck = sub != nullptr ? sub->material : hit->GetMaterial();
    gmCreatureBase* met = nullptr;
    bool counts = false;
    if (sub != nullptr) {
      if (Has(struck, c_hitLocationMaterials | c_reflectionShieldMaterial)) {
        counts = true;
        met = CreatureOf(sub->userData);
      }
    } else if (Has(struck, c_bodyMaterial)) {
      counts = true;
      met = CreatureOf(hit->userData);
    } else if (Has(struck, c_mineDetectorMaterial)) {
      *point = mlVector3DZero;
      *normal = mlVector3DZero;
      *fraction = whole;
      *material = struck;
      *entity = hit;
      *subEntity = sub;
      // The creature stays null, so DetectCollision counts the detector among the world hits and a
      // free beam stops on it.
      return true;
    } else if (Has(struck, c_reflectionShieldMaterial)) {
      counts = true;
      met = CreatureOf(hit->userData);
    }
    // A shield that names no creature still counts, with a null creature and no normal. Without an
    // owner nobody is passed through.
    if (counts && (owner == nullptr || met != owner)) {
      *creature = met;
      *fraction = whole;
      *point = along;
      *normal = mlVector3DZero;
      *material = struck;
      *entity = hit;
      *subEntity = sub;
      return true;
    }
    // The step is a distance and is turned into a fraction of the whole line: 0.01 on a line of 25
    // is 0.0004. Without it the next pass could meet the same body again.
    start = whole + c_passThroughStep / length;
    from = mlInterpolate(start, a, b);
  }
  plCollisionResult world;
  if (!plCollisionScene::GetIntersection(world, a, b, c_sceneTypes) || !(world.time < 1.0f)) return false;
  *fraction = world.time;
  *point = world.point;
  *normal = world.normal;
  *material = world.material;
  *entity = nullptr;
  *subEntity = nullptr;
  return true;
}

gmWeaponLogic2_RibbonBeam::gmWeaponLogic2_RibbonBeam() = default;

// At least one slot stays in use because slot 0 is the free beam itself.
void gmWeaponLogic2_RibbonBeam::SetSegmentsInUse(int count) {
  m_segmentsInUse = std::clamp(count, 1, c_segmentCount);
}

// Set has to follow before the first Update: with a zero direction the free segment would end on
// the muzzle. The owner and the number of segments in use carry over from the last shot.
void gmWeaponLogic2_RibbonBeam::Init() {
  m_sourcePosition = mlVector3DZero;
  m_sourceDirection = mlVector3DZero;
  m_freeLength = 0.0f;
  for (Segment& segment : m_segments) segment.Clear();
  m_segments[0].active = true;
}

// Leaves no segment active, so IsLockedOnto finds nothing until Init wakes slot 0. The free length
// is kept until then.
void gmWeaponLogic2_RibbonBeam::Reset() {
  m_active = false;
  for (Segment& segment : m_segments) segment.Clear();
  m_sourcePosition = mlVector3DZero;
  m_sourceDirection = mlVectorX;
  m_sourceRotation = mlQuaternionIdentity;
}

void gmWeaponLogic2_RibbonBeam::Set(const mlVector3D& position, const mlQuaternion& rotation) {
  m_sourcePosition = position;
  m_sourceRotation = rotation;
  m_sourceDirection = rotation.TransformVectorX();
  m_segments[0].start = {position, m_sourceDirection};
  m_segments[0].rotation = rotation;
}

// Asking for null is true while the beam is free, since slot 0 is then active and holds no
// creature.
bool gmWeaponLogic2_RibbonBeam::IsLockedOnto(const gmCreatureBase* creature) const {
  for (const Segment& segment : m_segments)
    if (segment.active && segment.lockedCreature == creature) return true;
  return false;
}

void gmWeaponLogic2_RibbonBeam::Update(float dt) {
  if (m_segments[0].lockedCreature == nullptr)
    UpdateFree(dt);
  else
    UpdateLocked(dt);
}

void gmWeaponLogic2_RibbonBeam::UpdateFree(float dt) {
  Segment& s = m_segments[0];
  // From nothing the beam reaches its full 100 after half a second, 3.3 a frame at 60 frames a
  // second.
  m_freeLength = std::clamp(m_freeLength + c_growthPerSecond * dt, c_minimumLength, m_maximumLength);
  s.length = m_freeLength;
  s.end.position = s.start.position + m_sourceDirection * m_freeLength;
  s.rotation = m_sourceRotation;
  s.Update(dt, m_sourceRotation);
  float h = 0.0f;
  gmCreatureBase* creature = nullptr;
  if (s.DetectCollision(c_subdivisions, &h, nullptr, &creature, m_owner)) {
    const Segment copy = s;
    // The curve is cut where it met the creature. The end moves on to the creature's target
    // position in the next frame, when Anchor runs.
    s.CopyFrom(copy, 0.0f, h);
    s.lockedCreature = creature;
    return;
  }
  if (s.hitFraction == -1.0f) return;
  // Stopped at the wall; it grows again next frame.
  m_freeLength *= std::clamp(s.hitFraction, 0.0f, 1.0f);
  s.length = m_freeLength;
  s.end.position = s.start.position + m_sourceDirection * m_freeLength;
  // DetectCollision has just bent the segment off the wall; clearing that keeps the free beam
  // straight.
  s.startBend = mlVector3DZero;
  s.endBend = mlVector3DZero;
}

void gmWeaponLogic2_RibbonBeam::UpdateLocked(float dt) {
  // Has to come first: the curves and their tests below work on the anchored positions, and lost
  // creatures must be out of the chain by then.
  RecursiveAdjust(0);
  for (int i = 0; i < c_segmentCount; ++i) {
    Segment& s = m_segments[i];
    // The chain is as long as the segments in use: a part split beyond them is not kept.
    if (s.lockedCreature == nullptr || i >= m_segmentsInUse) {
      // Slot 0 comes here when the adjustment has just freed the beam; it stays active and unbent
      // for UpdateFree to take over in the next frame.
      if (i == 0) {
        s.active = true;
        s.startBend = mlVector3DZero;
        s.endBend = mlVector3DZero;
      } else {
        s.active = false;
      }
      continue;
    }
    s.active = true;
    const bool nextLocked = i + 1 < m_segmentsInUse && m_segments[i + 1].lockedCreature != nullptr;
    s.Update(dt, nextLocked ? m_segments[i + 1].rotation : m_sourceRotation);
    float h = 0.0f;
    gmCreatureBase* creature = nullptr;
    // The segment starts on the previous link's creature, which its first quarter would otherwise
    // meet at once.
    gmCreatureBase* ignore = i > 0 ? m_segments[i - 1].lockedCreature : nullptr;
    // A creature held elsewhere in the chain does not split this segment, or it would be held
    // twice.
    if (!s.DetectCollision(c_subdivisions, &h, ignore, &creature, m_owner) || IsLockedOnto(creature)) continue;
    // Slot i is overwritten before slot i + 1 is cut, so both parts are taken from this copy. When
    // B steps into the way from the muzzle to A at 0.4, slot i becomes muzzle to B (0 to 0.4) and
    // slot i + 1 B to A (0.4 to 1).
    const Segment copy = s;
    InsertSegmentAt(i);
    m_segments[i].CopyFrom(copy, 0.0f, h);
    m_segments[i].lockedCreature = creature;
    m_segments[i].active = true;
    // In the last slot there is no room for the rest of the curve: the chain then ends on the new
    // creature and lets go of the old one.
    if (i + 1 < c_segmentCount) {
      m_segments[i + 1].CopyFrom(copy, h, 1.0f);
      m_segments[i + 1].active = true;
    }
  }
}

// Runs from the end so that each slot is read before it is overwritten. Slot i keeps its fields
// for the caller to replace, and what was in the last slot is lost.
void gmWeaponLogic2_RibbonBeam::InsertSegmentAt(int i) {
  for (int k = c_segmentCount - 1; k >= i + 1; --k) m_segments[k].CopyChainFields(m_segments[k - 1]);
}

// Closes the gap by moving the later slots down, in rising order for the same reason.
void gmWeaponLogic2_RibbonBeam::RemoveSegmentAt(int i) {
  for (int k = i; k < c_segmentCount - 1; ++k) m_segments[k].CopyChainFields(m_segments[k + 1]);
  Segment& last = m_segments[c_segmentCount - 1];
  const mlVector3D startTangent = last.start.tangent;
  const mlVector3D endTangent = last.end.tangent;
  last.Clear();
  last.start.tangent = startTangent;
  last.end.tangent = endTangent;
}

// Slot 0 starts at the muzzle, a later slot at the creature the slot before it ends on, so the
// links stay joined as creatures move. The tangents are left for Segment::Update.
void gmWeaponLogic2_RibbonBeam::Anchor(int i) {
  using gmWeaponLogic2_RibbonBeamImpl::AnchorOf;
  Segment& s = m_segments[i];
  const gmCreatureBase* previous = i > 0 ? m_segments[i - 1].lockedCreature : nullptr;
  s.start.position = i == 0 || previous == nullptr ? m_sourcePosition : AnchorOf(previous);
  if (s.lockedCreature != nullptr) s.end.position = AnchorOf(s.lockedCreature);
  s.length = mlDistanceBetween(s.end.position, s.start.position);
  s.rotation = gmWeaponLogic2_RibbonBeamImpl::RotationAlong(s.start.position, s.end.position, s.length);
}

bool gmWeaponLogic2_RibbonBeam::Overstretched(int i) const {
  const Segment& s = m_segments[i];
  return s.length > m_maximumLength || s.startBend.Magnitude() > c_bendLimit || s.endBend.Magnitude() > c_bendLimit;
}

// Works from the end so that, when slot i is removed, the segment that moves into its place has
// already been checked for a lost creature.
bool gmWeaponLogic2_RibbonBeam::RecursiveAdjust(int i) {
  if (i >= m_segmentsInUse) return false;
  RecursiveAdjust(i + 1);
  const Segment& s = m_segments[i];
  if (!s.active || s.lockedCreature == nullptr) return false;
  const gmCreatureBase* creature = s.lockedCreature;
  if (!gmWeaponLogic2_RibbonBeamImpl::Holds(creature)) {
    RecursiveRemove(i);
    return true;
  }
  Anchor(i);
  if (!Overstretched(i)) return false;
  RecursiveRemove(i);
  return true;
}

// The next segment moves into slot i and now starts one creature earlier, which can make it too
// long: with A at 60 and B at 130 in line from the muzzle, losing A stretches B's link from 70 to
// 130 and it goes too. Each round empties a slot, so this ends.
void gmWeaponLogic2_RibbonBeam::RecursiveRemove(int i) {
  const float length = m_segments[i].length;
  RemoveSegmentAt(i);
  Segment& s = m_segments[i];
  if (s.active) {
    Anchor(i);
    if (Overstretched(i)) RecursiveRemove(i);
    return;
  }
  // Further along, the chain just ends with the segment before this one.
  if (i != 0) return;
  // The first segment gone: the beam is free again at the length it had.
  s.active = true;
  s.lockedCreature = nullptr;
  s.length = length;
  m_freeLength = length;
}
