/*
 * Collects stateless helpers for creature scripts: typed reads of database fields, planar and
 * angular geometry, node aiming, camera shake, chance, ground probes and sight tests. Z is up and
 * a facing is the local X axis, so headings are angles about Z measured from X. The geometry
 * routines work on their arguments alone, while the ground and sight tests query the collision
 * scene and then, where asked, the collision entities. Those queries obey a static ignore mask,
 * which some routines change for the length of a call and then restore.
 */
#include "game/actors/commands/GM_ScriptRoutines.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_NodeName.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Sphere.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/UT_Geometry.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_EcoTreeVisitor.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/render/cameras/GM_CameraShakeParameters.h"
#include "game/flow/collision/GM_CollisionSceneHeightResult.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/render/cameras/GM_ShakeScript.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>
#include <cmath>

namespace gmScriptRoutinesImpl {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;
// Points closer than this on each axis meet.
constexpr float kCrossingTolerance = 0.01f;
// Facing axes whose cross product is shorter (squared) than this are parallel.
constexpr float kParallelLimit = 1e-7f;

// Negating w alone gives the negated conjugate. A quaternion and its negation describe the same
// rotation, so for a unit quaternion this is the inverse rotation, although its components differ
// in sign from the usual conjugate.
mlQuaternion Inverse(const mlQuaternion& q) {
  return mlQuaternion(-q.w, q.x, q.y, q.z);
}

// The heading of a direction in the horizontal plane, the X axis for the zero vector.
float Heading(mlVector3D local) {
  // A zero vector has no direction to normalise; as the X axis it gives heading 0, so a target at
  // the node's own position asks for no turn.
  if (local.x == 0.0f && local.y == 0.0f && local.z == 0.0f) local = mlVector3D(1.0f, 0.0f, 0.0f);
  local.Normalise();
  // Dead behind is +pi whatever the sign of a zero side component: such a turn goes anticlockwise.
  const float heading = std::atan2(local.y, local.x);
  return heading <= -3.14159265f ? 3.14159265f : heading;
}

bool Left(const mlVector3D& p, const mlVector3D& a, const mlVector3D& b) {
  return utSideOfLineSegment2D(p, a, b);
}

mlVector3D Flat(const mlVector3D& v) {
  return mlVector3D(v.x, v.y, 0.0f);
}

}  // namespace gmScriptRoutinesImpl

// This and the other overloads return the default when the field is not found. The string, vector
// and quaternion versions return a reference, possibly to the default itself, so a temporary
// passed as default must not be used beyond the calling expression.
const qorString& gmGetBrindleData(const dbObject& object, const char* field, const qorString& defaultValue) {
  dbData* data = gmCreatureDataField::Find(object, field, dbDataType_String);
  return data != nullptr ? data->GetDataString() : defaultValue;
}

// A string literal given as default would select this overload, because C++ prefers the built-in
// pointer to bool conversion over building a qorString. Pass a qorString when a string is wanted.
bool gmGetBrindleData(const dbObject& object, const char* field, bool defaultValue) {
  dbData* data = gmCreatureDataField::Find(object, field, dbDataType_Bool);
  return data != nullptr ? data->GetDataBool() : defaultValue;
}

int gmGetBrindleData(const dbObject& object, const char* field, int defaultValue) {
  dbData* data = gmCreatureDataField::Find(object, field, dbDataType_Long);
  return data != nullptr ? data->GetDataLong() : defaultValue;
}

float gmGetBrindleData(const dbObject& object, const char* field, float defaultValue) {
  dbData* data = gmCreatureDataField::Find(object, field, dbDataType_Float);
  return data != nullptr ? data->GetDataFloat() : defaultValue;
}

const mlVector3D& gmGetBrindleData(const dbObject& object, const char* field, const mlVector3D& defaultValue) {
  dbData* data = gmCreatureDataField::Find(object, field, dbDataType_Vector);
  return data != nullptr ? data->GetDataVector() : defaultValue;
}

const mlQuaternion& gmGetBrindleData(const dbObject& object, const char* field, const mlQuaternion& defaultValue) {
  dbData* data = gmCreatureDataField::Find(object, field, dbDataType_Quaternion);
  return data != nullptr ? data->GetDataQuaternion() : defaultValue;
}

// The default covers both a field that is not found and a link that points at no object, so the
// caller cannot tell the two apart.
int gmGetLinkBrindleID(const dbObject& object, const char* field, int defaultValue) {
  dbData* data = gmCreatureDataField::Find(object, field, dbDataType_Link);
  const dbObject* linked = data != nullptr ? data->GetDataLink() : nullptr;
  return linked != nullptr ? linked->GetId() : defaultValue;
}

float gmScriptRoutines::DistPointsSquared2D(const mlVector3D& a, const mlVector3D& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

float gmScriptRoutines::DistPointsSquared(const mlVector3D& a, const mlVector3D& b) {
  return (a - b).MagnitudeSquared();
}

const mlVector3D& gmScriptRoutines::ClosestPoint(const mlVector3D& ref, const mlVector3D& a, const mlVector3D& b) {
  // On a tie b is returned. The result refers to one of the arguments, so it must not outlive
  // them; this holds for the 2D and furthest versions too.
  return DistPointsSquared(ref, a) < DistPointsSquared(ref, b) ? a : b;
}

const mlVector3D& gmScriptRoutines::ClosestPoint2D(const mlVector3D& ref, const mlVector3D& a, const mlVector3D& b) {
  return DistPointsSquared2D(ref, a) < DistPointsSquared2D(ref, b) ? a : b;
}

const mlVector3D& gmScriptRoutines::FurthestPoint(const mlVector3D& ref, const mlVector3D& a, const mlVector3D& b) {
  return DistPointsSquared(ref, a) <= DistPointsSquared(ref, b) ? b : a;
}

// The point is inside when it lies on the same side of the three edges taken in order round the
// triangle. Comparing the sides with each other, not with a fixed one, makes either winding work.
bool gmScriptRoutines::PointInsideTriangle2D(const mlVector3D& p, const mlVector3D& a, const mlVector3D& b,
                                             const mlVector3D& c) {
  using gmScriptRoutinesImpl::Left;
  const bool side = Left(p, a, b);
  return Left(p, b, c) == side && Left(p, c, a) == side;
}

bool gmScriptRoutines::PointInsideConvexPoly2D(const mlVector2D& p, const std::vector<mlVector2D>& vertices) {
  const std::size_t n = vertices.size();
  if (n < 3) return false;
  const bool side = utSideOfLineSegment2D(p, vertices[0], vertices[1]);
  for (std::size_t i = 1; i < n; ++i) {
    // The modulo closes the outline: with four vertices, i = 3 tests the edge from vertex 3 back
    // to vertex 0. One edge on the other side is enough to reject the point, which is why the
    // outline must be convex.
    if (utSideOfLineSegment2D(p, vertices[i], vertices[(i + 1) % n]) != side) return false;
  }
  return true;
}

// Height is ignored. From (0, 0) to (0, 5) the angle is atan2(5, 0), a quarter turn anticlockwise;
// coinciding points give angle 0.
mlQuaternion gmScriptRoutines::HeadingFromAB(const mlVector3D& a, const mlVector3D& b) {
  return mlQuaternion(mlAxis::Z, std::atan2(b.y - a.y, b.x - a.x));
}

// Unlike Heading, this does not fold the angle for a point dead behind, so it may be +pi or -pi
// depending on the sign of a zero y.
float gmScriptRoutines::AngleToPosition(const mlTransform& transform, const mlVector3D& p) {
  const mlVector3D local = transform.TransformPointInverse(p);
  return std::atan2(local.y, local.x);
}

float gmScriptRoutines::AngleToWorldPositionAroundZ(const gmCreatureBase* creature, const mlVector3D& p) {
  // The scale of 1 makes this a pure rotation and translation, so the inverse puts p in the
  // creature's own axes with X ahead.
  const mlTransform frame(creature->GetOrientation(), creature->GetPosition(), 1.0f);
  return AngleToPosition(frame, p);
}

float gmScriptRoutines::AngleToCreatureAroundZ(const gmCreatureBase* creature, const gmCreatureBase* other) {
  return AngleToWorldPositionAroundZ(creature, other->GetPosition());
}

// The point must be in the space of the node's parent, which is world space only for a node whose
// parent adds no transform. Without a node or transform, p is taken as already local.
float gmScriptRoutines::AngleToWorldPosition(const gxSceneNode* node, const mlVector3D& p) {
  const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  return gmScriptRoutinesImpl::Heading(transform != nullptr ? transform->TransformPointInverse(p) : p);
}

// Applies the inverse transform, so p goes in as a point in the transform's outer space and comes
// out in its local space.
mlVector3D gmScriptRoutines::LocalVectorToWorldPosition(const mlTransform& transform, const mlVector3D& p) {
  return transform.TransformPointInverse(p);
}

float gmScriptRoutines::ExtractSafeAxisZ(const mlQuaternion& q) {
  // For a rotation purely about Z, z is the sine of half the angle. The clamp keeps rounding such
  // as 1.0000001 from making asin return NaN.
  float angle = 2.0f * std::asin(std::clamp(q.z, -1.0f, 1.0f));
  // Both signs of a quaternion must give one angle. A quarter turn has w = z = 0.707 and gives
  // 1.571; its negation first gives -1.571, and the negative w turns that back to 1.571.
  if (q.w < 0.0f) angle = -angle;
  return mlAngleNormalise(angle);
}

// Each axis is limited on its own about zero, with no wrapping, so angles should already be
// normalised. The limit must not be negative, or std::clamp would get its bounds in the wrong
// order.
void gmScriptRoutines::ClampEulerAngle(mlEulerAngles& angles, float limit) {
  angles.x = std::clamp(angles.x, -limit, limit);
  angles.y = std::clamp(angles.y, -limit, limit);
  angles.z = std::clamp(angles.z, -limit, limit);
}

float gmScriptRoutines::LimitAngle(float centre, float angle, float limit) {
  using gmScriptRoutinesImpl::kTwoPi;
  // The whole turns between them at once, so that far-apart (or huge) angles cost no loop.
  const float turns = std::floor((centre - angle) / kTwoPi + 0.5f);
  // Moves the centre into the same turn as the angle. For centre 0.1 and angle 6.2, turns is -1
  // and the centre becomes 6.383, so the gap is 0.183 instead of 6.1. A quotient that is not
  // finite leaves the centre alone.
  if (std::isfinite(turns)) centre -= turns * kTwoPi;
  if (std::fabs(angle - centre) <= limit) return angle;
  return angle > centre ? centre + limit : centre - limit;
}

void gmScriptRoutines::LimitRotation(const mlEulerAngles& centre, mlEulerAngles& angles, float limitX, float limitY,
                                     float limitZ) {
  // LimitAngle answers in the turn of the angle it was given, which may lie several turns from
  // zero, so each axis is normalised again before it is stored.
  angles.x = mlAngleNormalise(LimitAngle(centre.x, angles.x, limitX));
  angles.y = mlAngleNormalise(LimitAngle(centre.y, angles.y, limitY));
  angles.z = mlAngleNormalise(LimitAngle(centre.z, angles.z, limitZ));
}

void gmScriptRoutines::RotateNodeToWorldOrientation(anAnimationActor* actor, anAnimationActorNodeData* node,
                                                    const mlQuaternion& q) {
  const mlQuaternion parent = actor->GetParentWorldSpaceOrientation(node);
  // A node's world rotation is its parent's times its own, so the parent's inverse on the left
  // leaves the local rotation that yields q. The order matters, since quaternion products do not
  // commute.
  node->transform.SetRotation(gmScriptRoutinesImpl::Inverse(parent) * q);
}

// Works in two steps: r1 tilts the node's Z axis onto the wanted up direction, then r2 turns its X
// axis towards the point within that tilted frame. The node's rotation is overwritten with r1 on
// the way, so a caller that only wants the answer must save and restore it.
// MakeActorNodeLookAtPoint stores the result over it.
mlQuaternion gmScriptRoutines::FindLocalOrientationTowardsPoint(anAnimationActor* actor, anAnimationActorNodeData* node,
                                                                const mlVector3D& point, const mlVector3D& up) {
  mlTransform parent;
  if (node->parent != nullptr) {
    actor->BuildLocalToWorldTransform(parent, node->parent);
  } else {
    gxSceneUtil::BuildLocalToWorldTransform(parent, actor);
  }
  parent.Invert();
  mlVector3D localUp = up;
  localUp.NormaliseSafe();
  localUp = parent.TransformVector(localUp);
  // Normalised a second time because the inverted parent transform may carry a scale that changes
  // the length.
  localUp.NormaliseSafe();
  const mlQuaternion r1 = mlQuaternionFromVectorRotation(mlVector3D(0.0f, 0.0f, 1.0f), localUp);
  // The node has to carry r1 while its world transform is built, so that the point below is
  // expressed in the tilted frame to which r2 is relative.
  node->transform.SetRotation(r1);
  mlTransform world;
  actor->BuildLocalToWorldTransform(world, node);
  mlVector3D local = world.TransformPointInverse(point);
  if (local.x == 0.0f && local.y == 0.0f && local.z == 0.0f) local = mlVector3D(1.0f, 0.0f, 0.0f);
  local.Normalise();
  const mlQuaternion r2 = mlQuaternionFromEulerAngles(mlEulerAnglesFromDirection(local));
  return r1 * r2;
}

void gmScriptRoutines::MakeActorNodeLookAtPoint(anAnimationActor* actor, anAnimationActorNodeData* node,
                                                const mlVector3D& point, const mlVector3D& up) {
  node->transform.SetRotation(FindLocalOrientationTowardsPoint(actor, node, point, up));
}

anAnimationActorNodeData* gmScriptRoutines::FindActorNodeNameWithPrefix(const char* prefix,
                                                                        const anAnimationActor* actor) {
  // Nodes are tried in index order and the first match wins, so a prefix shared by several nodes
  // picks the lowest index. Letter case does not matter.
  for (int i = 0; i < actor->GetNodeCount(); ++i) {
    anAnimationActorNodeData* node = actor->GetNodeData(i);
    if (node != nullptr && qorStringBeginsNoCase(node->GetName().GetString(), prefix)) return node;
  }
  return nullptr;
}

float gmScriptRoutines::TurnTowardsWorldPosition2D(gxSceneNode* node, float speed, float time, const mlVector3D& target,
                                                   int mode) {
  using gmScriptRoutinesImpl::kTwoPi;
  const mlTransform* transform = node->GetLocalToParentTransform();
  mlVector3D level = target;
  // The target is brought to the node's own height, so a height difference cannot tilt the
  // direction and affect the heading.
  level.z = transform != nullptr ? transform->GetTranslation().z : 0.0f;
  mlVector3D local = transform != nullptr ? transform->TransformPointInverse(level) : level;
  local.z = 0.0f;
  float heading = gmScriptRoutinesImpl::Heading(local);
  // Mode 1 forces an anticlockwise turn and mode 2 a clockwise one; other modes take the shorter
  // way. In mode 1 a target at -1 radian becomes a turn of 5.283.
  if (mode == 1 && heading <= 0.0f) heading += kTwoPi;
  if (mode == 2 && heading > 0.0f) heading -= kTwoPi;
  const float step = speed * std::fabs(time);
  // The speed must not be negative, or the clamp's bounds would be reversed; gmCommandTurn passes
  // the absolute value. At speed 2 and time 0.1 the step is 0.2, so a heading of 1 turns by 0.2
  // and leaves 0.8.
  const float turn = std::clamp(heading, -step, step);
  node->Rotate(gxSceneNode::kRotateLocal, mlAxis::Z, turn);
  // When the step covers the heading, turn equals it and the result is exactly 0, which
  // gmCommandTurn relies on to detect its end.
  return heading - turn;
}

mlQuaternion gmScriptRoutines::ConstrainFacingOrientation(const mlQuaternion& reference, const mlQuaternion& q,
                                                          float maxAngle) {
  const mlVector3D a = reference.TransformVectorX();
  const mlVector3D b = q.TransformVectorX();
  // The cross product's length is the sine of the angle between the two facing axes, so a tiny one
  // shows they are parallel without computing an angle. Past this test the angle is clearly above
  // zero and can be divided by.
  const mlVector3D cross(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
  if (cross.MagnitudeSquared() < gmScriptRoutinesImpl::kParallelLimit) return q;
  const float angle = mlArcCosFast(std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f));
  if (angle <= maxAngle) return q;
  // Goes the allowed share of the way from the reference: with an angle of 1 and a maximum of
  // 0.25, a quarter of the way.
  return mlQuaternionInterpolate(maxAngle / angle, reference, q, 0);
}

void gmScriptRoutines::AddWorldShake(const mlVector3D& position, float nearRange, float farRange,
                                     const mlVector3D& amplitude) {
  const gmViewManager* views = gmViewManager::GetInstance();
  gmShakeScript* script = gmShakeScript::GetViewShakeScript(0);
  if (views == nullptr || script == nullptr) return;
  const gxCamera* camera = views->GetCamera(0);
  const mlTransform* transform = camera != nullptr ? camera->GetLocalToParentTransform() : nullptr;
  const mlVector3D cameraPosition = transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
  const float distance = (position - cameraPosition).Magnitude();
  // Equal ranges (the rocket launch's 20 and 20) make a step: full within, none beyond, never 0 / 0.
  const float fraction = farRange > nearRange ? std::clamp((distance - nearRange) / (farRange - nearRange), 0.0f, 1.0f)
                                              : (distance <= nearRange ? 0.0f : 1.0f);
  // Fades linearly with distance from camera 0. With ranges 10 and 30, a shake 15 away has
  // fraction 0.25 and keeps three quarters of its amplitude.
  const mlVector3D shake = amplitude * (1.0f - fraction);
  if (shake.x == 0.0f && shake.y == 0.0f && shake.z == 0.0f) return;
  script->AddShake(shake, gmCameraShakeParameters_HighFrequencyShake);
}

// Cuts the segment p to q down to the wedge between the edges centre to a and centre to b,
// changing the points in place. False means that neither end is inside and the segment misses the
// a edge; p and q are then untouched.
bool gmScriptRoutines::GetLineSegmentWithinArc(const mlVector3D& centre, const mlVector3D& a, const mlVector3D& b,
                                               mlVector3D& p, mlVector3D& q) {
  using gmScriptRoutinesImpl::Flat;
  using gmScriptRoutinesImpl::Left;
  const bool bSideOfA = Left(b, centre, a);
  const bool aSideOfB = Left(a, centre, b);
  const auto inside = [&](const mlVector3D& point) {
    // Inside means on b's side of the a edge and on a's side of the b edge, which describes a
    // wedge of less than half a turn in either winding.
    return Left(point, centre, a) == bSideOfA && Left(point, centre, b) == aSideOfB;
  };
  const bool pInside = inside(p);
  const bool qInside = inside(q);
  if (pInside && qInside) return true;

  // Heights are dropped so that edges and segment meet in the plane; otherwise lines at different
  // heights would pass each other. A replaced end therefore comes back with z = 0, while an end
  // that was inside keeps its height.
  const mlVector3D c0 = Flat(centre), a0 = Flat(a), b0 = Flat(b), p0 = Flat(p), q0 = Flat(q);
  const auto crossing = [&](const mlVector3D& edgeEnd, mlVector3D& onSegment) {
    mlVector3D onEdge = edgeEnd;
    // Finds the closest points of the two segments, and only nearly coinciding ones count as a
    // crossing. The edges end at a and b, so a segment passing beyond those ends does not cross.
    if (!utClosestPointsOnLineSegments(c0, edgeEnd, p0, q0, onEdge, onSegment)) return false;
    const mlVector3D gap = onEdge - onSegment;
    using gmScriptRoutinesImpl::kCrossingTolerance;
    return std::fabs(gap.x) < kCrossingTolerance && std::fabs(gap.y) < kCrossingTolerance &&
           std::fabs(gap.z) < kCrossingTolerance;
  };
  // A crossing that cannot be found (a segment parallel to the edge) leaves the replaced point where it
  // lies, flattened.
  mlVector3D aCross = pInside ? q0 : p0;
  mlVector3D bCross = pInside ? q0 : (qInside ? p0 : q0);
  const bool crossesA = crossing(a0, aCross);
  crossing(b0, bCross);
  if (!pInside && !qInside) {
    if (!crossesA) return false;
    p = aCross;
    q = bCross;
    return true;
  }
  if (qInside) {
    // Only the outside end moves. With centre (0, 0), a (10, 0), b (0, 10), p (5, 5) and q (5,
    // -5), the a edge is crossed at (5, 0) and q becomes that point.
    p = crossesA ? aCross : bCross;
  } else {
    q = crossesA ? aCross : bCross;
  }
  return true;
}

bool gmScriptRoutines::TrueWithPercentage(unsigned int percent) {
  // Scales the draw to a whole percentage: 32768 gives 50, which passes for 51 but not for 50. At
  // 0 percent nothing passes, because r cannot be below zero.
  const unsigned int r = gmSoundRandom::Draw() * 100u / 65536u;
  return r < percent;
}

// The chance is a fraction, not a percentage: a draw of 16384 scales to about 0.25 and passes for
// a chance of 0.3.
bool gmScriptRoutines::TrueWithPercentageF(float chance) {
  return static_cast<float>(gmSoundRandom::Draw()) * (1.0f / 65535.0f) < chance;
}

// --- ground, line of sight and trees ---

namespace {

const mlVector3D c_routineUp(0.0f, 0.0f, 1.0f);

// Adds bits to the collision library's geometry ignore mask for its lifetime, and puts the previous mask
// back on every way out.
class IgnoreMaskScope {
 public:
  // With replace, only the given bits are ignored; otherwise they join those already set. Scopes
  // may nest, as each one restores the mask it found, and adding 0 bits changes nothing.
  IgnoreMaskScope(int bits, bool replace) : m_saved(plCollisionScene::s_geometryIgnoreMask) {
    plCollisionScene::s_geometryIgnoreMask = replace ? bits : (m_saved | bits);
  }
  ~IgnoreMaskScope() { plCollisionScene::s_geometryIgnoreMask = m_saved; }
  // A copy would restore the saved mask a second time, possibly after other code had changed it,
  // so copying is disabled.
  IgnoreMaskScope(const IgnoreMaskScope&) = delete;
  IgnoreMaskScope& operator=(const IgnoreMaskScope&) = delete;

 private:
  int m_saved;
};

// A positive radius sweeps a sphere; zero or less tests a thin line. The hit point is written only
// on a hit, so callers must check the result before using it.
bool SceneBlocks(const mlVector3D& a, const mlVector3D& b, float radius, mlVector3D* hitPoint = nullptr) {
  plCollisionResult result;
  const bool hit = radius > 0.0f
                       ? plCollisionScene::GetIntersection(result, a, b, radius, gmScriptRoutines::c_allSceneTypes)
                       : plCollisionScene::GetIntersection(result, a, b, gmScriptRoutines::c_allSceneTypes);
  if (hit && hitPoint != nullptr) *hitPoint = result.point;
  return hit;
}

// The first line-of-sight entity on the segment, skipping those the owner owns; null when none.
plCollisionEntity* FirstBlockingEntity(const mlVector3D& a, const mlVector3D& b, const void* owner) {
  plCollisionEntity* entity = nullptr;
  float time = 0.0f;
  if (!plCollisionManager::TestLine(entity, time, a, b, gmScriptRoutines::c_lineOfSightEntityTypes, owner, nullptr))
    return nullptr;
  return entity;
}

bool NothingBlocks(const mlVector3D& a, const mlVector3D& b, float radius) {
  if (SceneBlocks(a, b, radius)) return false;
  // Entities are tested with a thin line: the radius widens the scene test only.
  return FirstBlockingEntity(a, b, nullptr) == nullptr;
}

}  // namespace

float gmScriptRoutines::GetHeightAboveGround(const mlVector3D& point, gmHeightMapResultHelper* helper,
                                             float probeOffset, const mlVector3D&, float radius, bool testObjects,
                                             gmSurfaceTypeBits ignoreSurfaces) {
  gmHeightMapResultHelper local;
  gmHeightMapResultHelper& out = helper != nullptr ? *helper : local;
  const float probeHeight = 0.1f + probeOffset;
  // The probe starts above the point, so that ground slightly higher than the point is still found
  // below the probe.
  const mlVector3D probe = point + c_routineUp * probeHeight;
  gmCollisionSceneHeightResult result;
  const gmCollisionSceneManager* scene = gmCollisionSceneManager::GetInstance();
  const bool found =
      scene != nullptr && scene->GetIgnoreMaskedHeightAtPoint(result, ignoreSurfaces, probe, c_routineUp, radius);
  out.found = found;
  float heightAbove = 0.0f;
  if (found) {
    // The measured height runs from the probe, so its offset is taken off again. With point z 10,
    // offset 3 and ground at 8, the probe is at 13.1, the measured height is 5.1 and the result is
    // 2.
    heightAbove = result.height - probeHeight;
    out.groundHeight = point.z - heightAbove;
    out.surfaceFlags = result.surfaceType;
    out.groundNormal = result.normal;
    out.movingObject = static_cast<plCollisionSceneDynamic_Object*>(result.entity);
  } else {
    // The return value stays 0 here, the same as for a point exactly on the ground; only the
    // helper's found flag tells them apart. The surface flags and normal keep their earlier
    // values.
    out.groundHeight = point.z;
    // No ground: no moving object under the point either (one kept from before may be gone by now).
    out.movingObject = nullptr;
  }
  if (testObjects) {
    // The line stops at the ground when there is one, so only objects between it and the probe can
    // replace it.
    const mlVector3D end(probe.x, probe.y, found ? out.groundHeight : probe.z - c_groundTestDepth);
    plCollisionEntity* entity = nullptr;
    float f = 0.0f;
    if (plCollisionManager::TestLine(entity, f, probe, end, c_groundEntityTypes, nullptr, nullptr) && entity != nullptr) {
      // The hit fraction runs from probe to end: from 13.1 to 8, f = 0.5 gives 10.55. For a point
      // at z 10 the result is then -0.55, meaning that it lies below the object's surface. The
      // found flag still reports scene ground only.
      out.groundHeight = probe.z + f * (end.z - probe.z);
      out.surfaceFlags = 0;
      out.groundNormal = c_routineUp;
      out.movingObject = nullptr;
      heightAbove = point.z - out.groundHeight;
    }
  }
  return heightAbove;
}

bool gmScriptRoutines::AdjustToGround(mlVector3D& point) {
  gmHeightMapResultHelper helper;
  // The probe starts 3.1 above the point, which limits how far up it can be lifted. Objects are
  // not tested, so the point settles on scene ground.
  GetHeightAboveGround(point, &helper, 3.0f, c_routineUp, 0.0f, false, 0);
  if (helper.found) point.z = helper.groundHeight;
  return helper.found;
}

bool gmScriptRoutines::AdjustToGround(mlVector3D& point, const mlVector3D& up, float startOffset, float radius) {
  const mlVector3D start = point + up * startOffset;
  const mlVector3D end = point - up * c_adjustSweepDepth;
  // Replacing the mask makes the sweep independent of what the caller was ignoring. The offsets
  // scale with the length of up, which should therefore be a unit vector.
  const IgnoreMaskScope mask(c_ignoredSurface, true);
  mlVector3D hit;
  if (!SceneBlocks(start, end, radius, &hit)) return false;
  point = hit;
  return true;
}

bool gmScriptRoutines::TestLineOfSight(const mlVector3D& a, const mlVector3D& b, float radius) {
  return NothingBlocks(a, b, radius);
}

bool gmScriptRoutines::LineOfSight_Physical(const mlVector3D& a, const mlVector3D& b, float radius) {
  return NothingBlocks(a, b, radius);
}

bool gmScriptRoutines::LineOfSight_Visible(const mlVector3D& a, const mlVector3D& b, float radius) {
  // Adds the see-through surfaces to those already ignored, for this test only; the two versions
  // above use the mask as they find it.
  const IgnoreMaskScope mask(c_seeThroughSurface, false);
  return NothingBlocks(a, b, radius);
}

bool gmScriptRoutines::TestCreatureLOSToTarget(const mlVector3D& eye, const mlVector3D& target, gmCreatureAI* looker,
                                               gmCreatureBase* targetCreature, float radius, bool ignoreSeeThrough) {
  const IgnoreMaskScope mask(ignoreSeeThrough ? c_seeThroughSurface : 0, false);
  if (SceneBlocks(eye, target, radius)) return false;
  // The cast to gmCreatureBase comes first because a void pointer keeps the bare address, and a
  // base part may sit at a different address from the whole object. The comparison with userData
  // below depends on the same base address.
  const void* owner = looker != nullptr ? static_cast<const void*>(static_cast<gmCreatureBase*>(looker)) : nullptr;
  plCollisionEntity* entity = FirstBlockingEntity(eye, target, owner);
  if (entity == nullptr) return true;
  // The entity is the first one on the line, so if it belongs to the target nothing nearer blocks
  // the view. Without a target creature, any entity found blocks.
  return targetCreature != nullptr && entity->userData == static_cast<void*>(targetCreature);
}

bool gmScriptRoutines::FriendsBlockingLOSToTarget(gmCreatureBase* shooter, gmCreatureBase* target,
                                                  std::uint64_t friendTypes) {
  mlVector3D to = mlVector3DZero;
  // Aims at the target's position number 0 but measures from the shooter's own position, which the
  // next method raises by the shooter's height.
  target->GetTargetPosition(0, to);
  return FriendsBlockingLOSToTargetFrom(shooter, shooter->GetPosition(), to, friendTypes);
}

bool gmScriptRoutines::FriendsBlockingLOSToTargetFrom(gmCreatureBase* shooter, const mlVector3D& from,
                                                      const mlVector3D& to, std::uint64_t friendTypes) {
  const mlVector3D eye = from + c_routineUp * gmCreatureDataManager::GetFloat(shooter, DataElement_ApproxHeight, 5.0f);
  const mlVector3D segment = to - eye;
  const float lengthSquared = segment * segment;
  const int count = gmCreatureSystem::GetNumberOfActiveAICreatures();
  for (int i = 0; i < count; ++i) {
    gmCreatureBase* c = gmCreatureSystem::GetActiveAICreature(i);
    if (c == nullptr || c == shooter || !c->IsOfCreatureType(friendTypes)) continue;
    // Dying friends do not hold up a shot. The cast relies on the active AI list holding only
    // gmCreatureAI objects.
    if (static_cast<gmCreatureAI*>(c)->IsStateFlagSet(gmCreatureAI::AISTATE_DYING)) continue;
    const mlVector3D p = c->GetPosition();
    float t = lengthSquared > 0.0f ? ((p - eye) * segment) / lengthSquared : 0.0f;
    // Limits the nearest point to the segment, so friends behind the shooter or past the target
    // are measured from its ends. A segment of zero length uses t = 0 and avoids dividing by zero.
    t = std::clamp(t, 0.0f, 1.0f);
    const mlVector3D k = eye + segment * t;
    const float reach = 1.25f + gmCreatureDataManager::GetFloat(c, DataElement_ApproxRadius, 1.0f);
    const float dx = k.x - p.x;
    const float dy = k.y - p.y;
    const float height = gmCreatureDataManager::GetFloat(c, DataElement_ApproxHeight, 5.0f);
    // The friend is treated as an upright cylinder widened by 1.25. With the default radius of 1
    // the reach is 2.25, so a friend 2 to the side blocks and one 3 away does not. The line must
    // also pass between its feet and its height.
    if (dx * dx + dy * dy < reach * reach && k.z > p.z && k.z < p.z + height) return true;
  }
  return false;
}

// Without a player the zero vector is returned, which looks the same as a player standing at the
// origin. On a tie the lower player index wins.
mlVector3D gmScriptRoutines::ClosestPlayerPosition(const mlVector3D& point) {
  mlVector3D closest = mlVector3DZero;
  float best = 3.4028235e37f;
  for (int i = 0; i < gmPlayerManager::c_maxPlayers; ++i) {
    const gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(i);
    if (player == nullptr) continue;
    const mlVector3D p = player->GetPosition();
    const float d = DistPointsSquared(p, point);
    if (d < best) {
      best = d;
      closest = p;
    }
  }
  return closest;
}

bool gmScriptRoutines::IsPointNearTree(mlVector3D point, float& treeTop, float radius) {
  // The results are read from statics of the visitor class, so they are cleared before each query;
  // otherwise an earlier tree could count for this point. Without a collection the answer is false
  // and the tree top 0.
  gmEcoTreeVisitor::s_isNearTree = false;
  gmEcoTreeVisitor::s_highestTreePoint = 0.0f;
  if (ecoCollection::s_instance != nullptr) {
    gmEcoTreeVisitor visitor;
    ecoCollection::s_instance->Query(&visitor, mlxSphere(point, radius));
  }
  treeTop = gmEcoTreeVisitor::s_highestTreePoint;
  return gmEcoTreeVisitor::s_isNearTree;
}
