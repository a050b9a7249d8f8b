// The game's toolbox of small stateless routines shared by creatures, actors, AI and world objects:
// data-object fields with defaults, distances and side tests in the horizontal plane, headings and angle
// limits, pointing animated nodes, camera shakes at a world position, clipping a segment to an arc and chance
// tests; and the spatial questions asked of the level's collision: height above the ground, line of sight,
// friends in the line of fire, the closest player and trees nearby. Z is up; angles are radians; headings
// run about Z from +X towards +Y.
#pragma once
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"
#include "game/flow/collision/GM_SurfaceType.h"

#include <cstdint>

#include <vector>

class anAnimationActor;
class anAnimationActorNodeData;
class dbObject;
class gmCreatureAI;
class gmCreatureBase;
class gmHeightMapResultHelper;
class gxSceneNode;
class mlTransform;

// A field of the object (or its ancestor types) through its typed reader, or the default when absent; a
// field of another type is fatal, naming the file, object and field. The reference forms return the
// caller's default object itself when the field is absent, so they take no temporary default.
const qorString& gmGetBrindleData(const dbObject& object, const char* field, const qorString& defaultValue);
bool gmGetBrindleData(const dbObject& object, const char* field, bool defaultValue);
int gmGetBrindleData(const dbObject& object, const char* field, int defaultValue);
float gmGetBrindleData(const dbObject& object, const char* field, float defaultValue);
const mlVector3D& gmGetBrindleData(const dbObject& object, const char* field, const mlVector3D& defaultValue);
const mlQuaternion& gmGetBrindleData(const dbObject& object, const char* field, const mlQuaternion& defaultValue);
const qorString& gmGetBrindleData(const dbObject&, const char*, const qorString&&) = delete;
const qorString& gmGetBrindleData(const dbObject&, const char*, const char*) = delete;
const mlVector3D& gmGetBrindleData(const dbObject&, const char*, const mlVector3D&&) = delete;
const mlQuaternion& gmGetBrindleData(const dbObject&, const char*, const mlQuaternion&&) = delete;
// The 16-bit id of the object the link field points at; the default when absent or empty.
int gmGetLinkBrindleID(const dbObject& object, const char* field, int defaultValue);

class gmScriptRoutines {
 public:
  static float DistPointsSquared2D(const mlVector3D& a, const mlVector3D& b);
  static float DistPointsSquared(const mlVector3D& a, const mlVector3D& b);
  // a when strictly nearer to ref than b, else b.
  static const mlVector3D& ClosestPoint(const mlVector3D& ref, const mlVector3D& a, const mlVector3D& b);
  static const mlVector3D& ClosestPoint2D(const mlVector3D& ref, const mlVector3D& a, const mlVector3D& b);
  // b when a is no further from ref than b, else a.
  static const mlVector3D& FurthestPoint(const mlVector3D& ref, const mlVector3D& a, const mlVector3D& b);

  // The same side (left, or not left) of the directed edges a->b, b->c, c->a; points on an edge count as
  // not left.
  static bool PointInsideTriangle2D(const mlVector3D& p, const mlVector3D& a, const mlVector3D& b, const mlVector3D& c);
  // The same side of every edge v[0]->v[1], ..., v[n-1]->v[0]; fewer than 3 vertices hold nothing.
  static bool PointInsideConvexPoly2D(const mlVector2D& p, const std::vector<mlVector2D>& vertices);

  // The rotation about Z that heads from a towards b.
  static mlQuaternion HeadingFromAB(const mlVector3D& a, const mlVector3D& b);
  // The heading of p in the transform's frame.
  static float AngleToPosition(const mlTransform& transform, const mlVector3D& p);
  static float AngleToWorldPositionAroundZ(const gmCreatureBase* creature, const mlVector3D& p);
  static float AngleToCreatureAroundZ(const gmCreatureBase* creature, const gmCreatureBase* other);
  // The heading of p in the node's frame (the X axis for p at the node's origin).
  static float AngleToWorldPosition(const gxSceneNode* node, const mlVector3D& p);
  // A world point into the transform's frame.
  static mlVector3D LocalVectorToWorldPosition(const mlTransform& transform, const mlVector3D& p);
  // The angle of a rotation about Z, in [-pi, pi).
  static float ExtractSafeAxisZ(const mlQuaternion& q);

  static void ClampEulerAngle(mlEulerAngles& angles, float limit);
  // angle when within limit of centre (centre first moved by whole turns to within pi of angle), else
  // centre + limit or centre - limit on angle's side.
  static float LimitAngle(float centre, float angle, float limit);
  static void LimitRotation(const mlEulerAngles& centre, mlEulerAngles& angles, float limitX, float limitY,
                            float limitZ);

  // Sets the node's local rotation so that its world orientation becomes q.
  static void RotateNodeToWorldOrientation(anAnimationActor* actor, anAnimationActorNodeData* node,
                                           const mlQuaternion& q);
  // The local rotation that points the node's X axis at a world point with its Z axis kept towards `up`;
  // leaves the node's local rotation at the rotation that turns its Z axis towards `up`.
  static mlQuaternion FindLocalOrientationTowardsPoint(anAnimationActor* actor, anAnimationActorNodeData* node,
                                                       const mlVector3D& point, const mlVector3D& up);
  static void MakeActorNodeLookAtPoint(anAnimationActor* actor, anAnimationActorNodeData* node, const mlVector3D& point,
                                       const mlVector3D& up);
  // The first node whose name begins with the prefix, letter case ignored; null when none.
  static anAnimationActorNodeData* FindActorNodeNameWithPrefix(const char* prefix, const anAnimationActor* actor);
  // Turns the node about its Z towards the target by at most speed x |time| (mode 1 only positively, mode 2
  // only negatively); returns the angle still to turn.
  static float TurnTowardsWorldPosition2D(gxSceneNode* node, float speed, float time, const mlVector3D& target,
                                          int mode);
  // q, or q pulled back towards the reference until their X axes differ by at most maxAngle.
  static mlQuaternion ConstrainFacingOrientation(const mlQuaternion& reference, const mlQuaternion& q, float maxAngle);

  // A shake of view 0's camera for an event at a world position: full amplitude at nearRange or closer,
  // none from farRange on, in between in proportion.
  static void AddWorldShake(const mlVector3D& position, float nearRange, float farRange, const mlVector3D& amplitude);
  // Clips the segment p-q to the wedge from centre through a and b (X and Y only); false when it misses.
  static bool GetLineSegmentWithinArc(const mlVector3D& centre, const mlVector3D& a, const mlVector3D& b, mlVector3D& p,
                                      mlVector3D& q);

  // One draw of the shared random generator each: true with percent chances in a hundred (0 never, 100 or
  // more always); true with the probability chance.
  static bool TrueWithPercentage(unsigned int percent);
  static bool TrueWithPercentageF(float chance);

  // The collision-scene kinds every query here tests: all of them.
  static constexpr int c_allSceneTypes = 0x0F000000;
  // Entities that block a line of sight: background incidentals (0x1000), moving platforms and bridges
  // (0x10000), ecosystem trees (0x1000000), 0x4000000 and warp gates (0x8000000).
  static constexpr int c_lineOfSightEntityTypes = 0x0D011000;
  // The drop ship's body, which the ground test may stand on.
  static constexpr int c_groundEntityTypes = 0x40000;
  // Surfaces one sees through (glass, fences).
  static constexpr int c_seeThroughSurface = 0x100;
  // Surfaces no ground or line test meets.
  static constexpr int c_ignoredSurface = 0x40;
  // How far below the probe the ground test looks, and how far below the point AdjustToGround's sweep ends.
  static constexpr float c_groundTestDepth = 500.0f;
  static constexpr float c_adjustSweepDepth = 300.0f;

  // Fills the helper with the ground under the point and returns the point's height above it (0 when none
  // was found; negative below it). The probe starts 0.1 + probeOffset above the point and always runs down
  // the world Z axis (`direction` is not used); radius 0 tests a line, more a swept cylinder. testObjects
  // also stands the point on the drop ship's body.
  static float GetHeightAboveGround(const mlVector3D& point, gmHeightMapResultHelper* helper, float probeOffset,
                                    const mlVector3D& direction, float radius, bool testObjects,
                                    gmSurfaceTypeBits ignoreSurfaces);
  // Puts the point on the ground found under it (probe 3 above); false, unmoved, when none.
  static bool AdjustToGround(mlVector3D& point);
  // Moves the point onto the first surface met from point + up x startOffset down to point - up x 300.
  static bool AdjustToGround(mlVector3D& point, const mlVector3D& up, float startOffset, float radius);
  // Whether nothing (scene or line-of-sight entity) blocks the segment; radius above 0 sweeps a cylinder.
  static bool TestLineOfSight(const mlVector3D& a, const mlVector3D& b, float radius);
  static bool LineOfSight_Physical(const mlVector3D& a, const mlVector3D& b, float radius);
  // The same, seeing through see-through surfaces.
  static bool LineOfSight_Visible(const mlVector3D& a, const mlVector3D& b, float radius);
  // Whether only the target creature's own body, or nothing, lies between the eye and the target; the
  // looker's own body is not tested.
  static bool TestCreatureLOSToTarget(const mlVector3D& eye, const mlVector3D& target, gmCreatureAI* looker,
                                      gmCreatureBase* targetCreature, float radius, bool ignoreSeeThrough);
  // Whether an active AI creature of the friend types stands in the shooter's line of fire.
  static bool FriendsBlockingLOSToTarget(gmCreatureBase* shooter, gmCreatureBase* target, std::uint64_t friendTypes);
  static bool FriendsBlockingLOSToTargetFrom(gmCreatureBase* shooter, const mlVector3D& from, const mlVector3D& to,
                                             std::uint64_t friendTypes);
  // The position of the nearest player's creature (the first of equals); zero without players.
  static mlVector3D ClosestPlayerPosition(const mlVector3D& point);
  // Whether an ecosystem object lies within the radius; treeTop gets the top of the last one visited (0
  // when none, or when the level has no ecosystem).
  static bool IsPointNearTree(mlVector3D point, float& treeTop, float radius);
};
