/*
 * Simulates a limp figure as joint particles held by constraints, and turns them into bone
 * transforms. InstantInitialise fits the particles twice: the neutral pose fixes lengths and
 * limits, then the current pose places the body and records how each node sits in its bone's
 * frame. Update runs the integrator, rebuilds the frames from the particles and multiplies those
 * offsets back in. Contacts arrive through the collision handler in HookCollision, which averages
 * them and plays impacts; HookUpdate then ages the cooldowns and drives the sliding loop.
 */
#include "game/weapons/ragdoll/GM_RagDoll.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "collision/PL_CollisionMaterial.h"
#include "foundation/maths/ML_MatrixUtility.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/ui/GM_VibrationManager.h"
#include "game/weapons/ragdoll/GM_RagDollJointDatabase.h"
#include "game/weapons/ragdoll/GM_VerletCollisionResult.h"
#include "game/weapons/ragdoll/GM_VerletIntegrator_CollisionHandler.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>
#include <cmath>

namespace gmRagDollImpl {
constexpr float kPi = 3.14159265f;

// clang-format off
// The skeleton, in the order the constraint slots are filled.
constexpr int c_sticks[23][2] = {
    {0, 1}, {1, 2}, {3, 4}, {4, 5},                   // legs
    {0, 3}, {0, 7}, {3, 6}, {0, 6}, {3, 7}, {6, 7},   // hips and waist
    {7, 12}, {6, 9}, {7, 9}, {6, 12},                 // chest
    {7, 8}, {6, 8}, {12, 8}, {9, 8}, {12, 9},         // neck and shoulders
    {12, 13}, {13, 14}, {9, 10}, {10, 11},            // arms
};
// The plane runs through origin, b and c; particle is the joint held to one side of it.
struct Plane {
  int origin, b, c, particle;
  bool keepPositiveSide;
};
// Each through both hips and one knee, keeping that leg's ankle on one side: knees bend one way.
constexpr Plane c_planes[2] = {{3, 0, 1, 2, false}, {0, 3, 4, 5, true}};
struct Inequality {
  int a, b;
  float least, greatest;
};
constexpr float N = gmRagDoll::c_noLimit;
// Starting values only: the neutral fit rewrites every least length, and the greatest of slots 0
// and 5. It addresses those slots by index, so the order of the rows matters. N leaves a pair
// without a practical upper limit.
constexpr Inequality c_inequalities[20] = {
    {1, 4, 0.8f, 1.8f}, {0, 2, 1.0f, N},  {3, 5, 1.0f, N},  {0, 5, 1.0f, N},   {3, 2, 1.0f, N},
    {2, 5, 0.8f, 3.6f}, {14, 0, 0.8f, N}, {11, 3, 0.8f, N}, {14, 12, 0.8f, N}, {11, 9, 0.8f, N},
    {14, 11, 0.8f, N},  {13, 10, 0.8f, N}, {1, 5, 0.8f, N}, {4, 2, 0.8f, N},   {14, 2, 0.8f, N},
    {11, 5, 0.8f, N},   {14, 1, 0.8f, N}, {11, 4, 0.8f, N}, {2, 13, 0.8f, N},  {5, 10, 0.8f, N},
};
// The greatest angle is not listed because BuildSkeleton gives every slot pi, a fully straight
// joint.
struct Angle {
  int vertex, b, c;
  float least;
};
constexpr float c_quarter = 2.3561945f;  // 3pi/4
constexpr float c_right = 1.5707964f;    // pi/2
// Elbows (2, 3) and knees (8, 9) fold no further than a right angle; the rest keep hips and shoulders open.
constexpr Angle c_angles[10] = {
    {3, 7, 4, c_quarter}, {0, 6, 1, c_quarter}, {10, 9, 11, c_right}, {13, 12, 14, c_right}, {6, 8, 3, c_quarter},
    {7, 8, 0, c_quarter}, {9, 10, 8, c_quarter}, {12, 13, 8, c_quarter}, {4, 5, 3, c_right},  {1, 2, 0, c_right},
};
// clang-format on
// Bones built as root limbs, and the parent of each child limb.
constexpr int c_parentBone[gmRagDoll::c_numBones] = {-1, 0, -1, 2, -1, -1, -1, 6, -1, 8};
// Where the weapon hand of type 1 lies on its forearm when the figure has no hand node.
const mlVector3D c_forearmHandPoint(1.4f, 0.2f, 0.15f);

// A vector of no length comes back as zero instead of causing a division by zero.
mlVector3D RagDollNormalised(const mlVector3D& v) {
  const float length = v.Magnitude();
  return length > 0.0f ? v * (1.0f / length) : mlVector3DZero;
}

// The tables are compiled in: a ragdoll used without the manager reads them through an object of its own.
const gmRagDollJointDatabase& Database() {
  if (gmRagDollJointDatabase::s_instance != nullptr) return *gmRagDollJointDatabase::s_instance;
  static const gmRagDollJointDatabase own;
  return own;
}

// Mode 0 reads the node in the neutral pose, any other mode in the pose the actor has now.
void Transform(mlTransform& out, const anAnimationActor& actor, const anAnimationActorNodeData* node, int mode) {
  if (mode == 0) {
    actor.BuildLocalToWorldTransformNeutral(out, node);
  } else {
    actor.BuildLocalToWorldTransform(out, node);
  }
}

// The sound table by surface: jungle, rock, snow; rock when nothing matches.
gmSoundID SurfaceSound(const plCollisionMaterial* material, bool heavy) {
  // No material counts as no bits, hence rock. Jungle bits are tested first and win over snow;
  // snow needs 0x20000 without 0x8000, so 0x28000 also sounds as rock.
  const int bits = material != nullptr ? material->surfaceType : 0;
  if ((bits & (0x1 | 0x4)) != 0) return heavy ? gmSoundID_Ragdoll_Torso_Jungle : gmSoundID_Ragdoll_Limb_Jungle;
  if ((bits & 0x20000) != 0 && (bits & 0x8000) == 0)
    return heavy ? gmSoundID_Ragdoll_Torso_Snow : gmSoundID_Ragdoll_Limb_Snow;
  return heavy ? gmSoundID_Ragdoll_Torso_Rock : gmSoundID_Ragdoll_Limb_Rock;
}

// Passes the integrator's contacts on to the ragdoll it was built with, which it does not own.
class CollisionHandler : public gmVerletIntegrator_CollisionHandler {
 public:
  explicit CollisionHandler(gmRagDoll* ragDoll) : m_ragDoll(ragDoll) {}
  void SceneCollisionHandler(const gmVerletCollisionResult& contact) override { m_ragDoll->HookCollision(contact); }

 private:
  gmRagDoll* m_ragDoll;
};
}  // namespace gmRagDollImpl

using namespace gmRagDollImpl;

// Without an actor there is nothing to fit, so m_initialised stays 0 and Update skips the
// simulation until InstantInitialise has run.
gmRagDoll::gmRagDoll() {
  DoInitialise(nullptr, nullptr);
}

gmRagDoll::~gmRagDoll() {
  StopRagdollSound();
  FreeBoneArrays();
}

void gmRagDoll::FreeBoneArrays() {
  delete[] m_boneTransforms;
  delete[] m_boneFrames;
  delete[] m_boneOffsets;
  delete[] m_secondActorNodes;
  m_boneTransforms = nullptr;
  m_boneFrames = nullptr;
  m_boneOffsets = nullptr;
  m_secondActorNodes = nullptr;
}

void gmRagDoll::DoInitialise(anAnimationActor* actor, anAnimationActor* secondActor) {
  Initialise(c_numJoints, c_numSticks, c_numPlanes, c_numInequalities, c_numAngles, c_numIterations);
  // Allocated on the first call only; a later call reuses the arrays and just resets their
  // contents below.
  if (m_boneTransforms == nullptr) {
    m_boneTransforms = new mlTransform[c_numBones];
    m_boneFrames = new mlMatrix3x4[c_numBones];
    m_boneOffsets = new mlMatrix3x4[c_numBones];
    m_secondActorNodes = new anAnimationActorNodeData*[c_numBones];
  }
  m_numBones = c_numBones;
  StopRagdollSound();
  for (int b = 0; b < c_numBones; ++b) {
    m_boneTransforms[b] = mlTransform();
    m_boneFrames[b] = mlMatrix3x4Identity;
    m_boneOffsets[b] = mlMatrix3x4Identity;
    m_secondActorNodes[b] = nullptr;
  }
  // The skeleton's indices and limits have to be in place before InitialiseConstraints, which
  // derives the squares and cosines from them.
  BuildSkeleton();
  InitialiseConstraints();
  if (m_collisionHandler == nullptr) m_collisionHandler = new CollisionHandler(this);
  for (unsigned int& voice : m_torsoImpactVoices) voice = 0;
  for (unsigned int& voice : m_limbImpactVoices) voice = 0;
  m_torsoImpactCooldown = m_limbImpactCooldown = 0;
  m_slideVoice = 0;
  m_actor = actor;
  m_secondActor = secondActor;
  m_initialised = 0;
}

// Fills the constraint slots from the tables. The slot order is relied on later: the fit reads
// stick lengths and rewrites inequality limits by number.
void gmRagDoll::BuildSkeleton() {
  for (int i = 0; i < 23; ++i) {
    m_stickConstraints[i].m_particleA = c_sticks[i][0];
    m_stickConstraints[i].m_particleB = c_sticks[i][1];
  }
  for (int i = 0; i < 2; ++i) {
    gmPlaneConstraint& p = m_planeConstraints[i];
    p.m_useDollAxis = false;
    p.m_origin = c_planes[i].origin;
    p.m_axisOrPointB = c_planes[i].b;
    p.m_pointC = c_planes[i].c;
    p.m_particle = c_planes[i].particle;
    p.m_offset = 0.0f;
    p.m_keepPositiveSide = c_planes[i].keepPositiveSide;
  }
  for (int i = 0; i < 20; ++i) {
    gmInequalityConstraint& c = m_inequalityConstraints[i];
    c.m_particleA = c_inequalities[i].a;
    c.m_particleB = c_inequalities[i].b;
    c.m_minLength = c_inequalities[i].least;
    c.m_maxLength = c_inequalities[i].greatest;
  }
  for (int i = 0; i < 10; ++i) {
    gmAngleConstraint& c = m_angleConstraints[i];
    c.m_vertex = c_angles[i].vertex;
    c.m_particleB = c_angles[i].b;
    c.m_particleC = c_angles[i].c;
    c.m_minAngle = c_angles[i].least;
    c.m_maxAngle = kPi;
  }
}

// The neutral pass must come first. It sets the rest lengths and limits, which the second pass
// leaves alone while it moves the particles to the current pose and takes the node offsets again.
void gmRagDoll::InstantInitialise() {
  StopRagdollSound();
  InitialiseMode(0);
  InitialiseMode(1);
}

void gmRagDoll::InitialiseMode(int mode) {
  if (m_actor == nullptr) {
    qorPlatformOutputDebugString("gmRagDoll: fitted without an actor\n");
    qorFatalErrorMinimal();
  }
  const gmRagDollJointDatabase& db = Database();
  const anAnimationActor& actor = *m_actor;
  mlTransform actorToWorld;
  gxSceneUtil::BuildLocalToWorldTransform(actorToWorld, &actor);
  // 2. The joints.
  for (int j = 0; j < c_numJoints; ++j) {
    mlVector3D& at = m_particles[j].m_position;
    const anAnimationActorNodeData* node = actor.GetNodeData(qorString(db.GetJointName(m_type, j)));
    if (node != nullptr) {
      mlTransform t;
      Transform(t, actor, node, mode);
      at = t.GetTranslation();
      // The two waist joints are pushed apart along the node's second row, 0.4 each way. If both
      // names lead to the same node with a row of unit length, they end 0.8 apart instead of on
      // one spot.
      if (j == 6 || j == 7) {
        const mlVector3D side = t.GetMatrix().row1 * 0.4f;
        at = j == 6 ? at + side : at - side;
      }
    } else if (m_type == 1 && j == 14) {
      // Type 1 without a hand node takes a fixed point on the node of bone 7, its forearm.
      const anAnimationActorNodeData* forearm = actor.GetNodeData(qorString(db.GetBoneName(1, 7)));
      if (forearm != nullptr) {
        mlTransform t;
        Transform(t, actor, forearm, mode);
        // The point is divided by the node's scale because the transform multiplies it back in: at
        // scale 2, 1.4 becomes 0.7 and lands 1.4 units out. A scale of 0 is treated as 1.
        const float scale = t.GetScale() != 0.0f ? t.GetScale() : 1.0f;
        at = t.TransformPoint(c_forearmHandPoint * (1.0f / scale));
      }
    } else {
      // With no node to read, the joint takes the database's position, carried from the actor's
      // space into the world.
      at = actorToWorld.TransformPoint(db.GetJointPosition(m_type, j));
    }
  }
  gmParticle* p = m_particles;
  // 3. The waist, widened by the hips' width.
  {
    // Each waist joint moves outwards by 0.175 of the hip width: hips 2 apart push each side by
    // 0.35, so the waist grows by 0.7. Waist joints on the same spot give no direction and stay
    // put.
    const float h = (p[3].m_position - p[0].m_position).Magnitude();
    const mlVector3D v = p[6].m_position - p[7].m_position;
    const float length = v.Magnitude();
    if (length > 0.0f) {
      const mlVector3D widen = v * (0.175f * h / length);
      p[6].m_position = p[6].m_position + widen;
      p[7].m_position = p[7].m_position - widen;
    }
  }
  // 4, 5. The head's height above the shoulders.
  CalculateDollAxes();
  {
    // w is the mean run from waist to shoulders. The head is shifted along the body's up axis
    // until it stands 0.6 of that length above the shoulder: with a run of 2 and a head 0.5 above,
    // the lift is 1.2 - 0.5 = 0.7. The axes must be computed first, since u is one of them.
    const mlVector3D w = ((p[9].m_position - p[6].m_position) + (p[12].m_position - p[7].m_position)) * 0.5f;
    const mlVector3D& u = m_dollAxes[2];
    const float lift = 0.6f * w.Magnitude() - std::fabs((p[8].m_position - p[9].m_position) * u);
    p[8].m_position = p[8].m_position + u * lift;
  }
  // 6. The bones' nodes.
  for (int b = 0; b < c_numBones; ++b) {
    const qorString name(db.GetBoneName(m_type, b));
    const anAnimationActorNodeData* node = actor.GetNodeData(name);
    if (node != nullptr) {
      Transform(m_boneTransforms[b], actor, node, mode);
      // During the fit this holds the node's own matrix, which the last step needs to work out the
      // offset. Update later overwrites it with the frame built from the particles.
      m_boneFrames[b] = m_boneTransforms[b].GetMatrix();
      m_secondActorNodes[b] = m_secondActor != nullptr ? m_secondActor->GetNodeData(name) : nullptr;
    } else {
      m_boneTransforms[b] = mlTransform();
      m_boneFrames[b] = mlMatrix3x4Identity;
      m_secondActorNodes[b] = nullptr;
    }
    m_boneOffsets[b] = mlMatrix3x4Identity;
  }
  // 7 to 9. Radii, standing still, no pushes.
  for (int j = 0; j < c_numJoints; ++j) {
    // Equal old and new positions mean no velocity, so the body starts still whatever it did
    // before. The common separation radius of 0.4 is what makes the radius sums below come to 0.8.
    p[j].m_collisionRadius = db.GetJointRadius(m_type, j);
    p[j].m_separationRadius = 0.4f;
    p[j].m_oldPosition = p[j].m_position;
    p[j].m_force = mlVector3DZero;
  }
  m_broadPhaseRadius = db.GetRagDollVolumeRadius(m_type);
  // 10. The neutral pose sets the rest lengths and the limits that follow from them.
  if (mode == 0) {
    // Runs first because the stick lengths read below come from the particles as they now stand.
    // The second pass skips this whole block, so the current pose cannot stretch or shorten the
    // limbs.
    InitialiseConstraints();
    const auto length = [this](int stick) { return m_stickConstraints[stick].m_length; };
    const auto radius = [p](int joint) { return p[joint].m_separationRadius; };
    const float s = mlSinFast(mlAngleNormalise(kPi / 4.0f));
    gmInequalityConstraint* q = m_inequalityConstraints;
    q[0].m_minLength = radius(1) + radius(4);
    // Greatest distance between the knees: the hip width plus both thighs leaning out at 45
    // degrees. Hips 1 apart and thighs of 2 give 1 + 2 * 2 * 0.707, about 3.83.
    q[0].m_maxLength = length(4) + 2.0f * length(0) * s;
    // An ankle comes no nearer to either hip than a thigh's length, which stops the legs folding
    // flat.
    q[1].m_minLength = q[3].m_minLength = length(0);
    q[2].m_minLength = q[4].m_minLength = length(2);
    q[5].m_minLength = radius(2) + radius(5);
    // The same spread for the ankles, with thigh and shin in one line: hips of 1 and two segments
    // of 2 give about 6.66.
    q[5].m_maxLength = length(4) + 2.0f * (length(0) + length(1)) * s;
    for (int i = 6; i < 20; ++i) q[i].m_minLength = radius(q[i].m_particleA) + radius(q[i].m_particleB);
    // A figure smaller than the separations allow (a shoulder nearer its wrist than 0.8, knees closer than
    // that) would have its own rest pose outside the limits, and the sticks and the inequalities would then
    // fight for ever, the body crawling along the ground and never at rest: no least length lies beyond the
    // neutral pose's own distance.
    for (int i = 0; i < 20; ++i) {
      const float neutral = (p[q[i].m_particleB].m_position - p[q[i].m_particleA].m_position).Magnitude();
      // For example, a pair 0.6 apart in the neutral pose has its least length cut from 0.8 to
      // 0.6. Joints that coincide there keep the value set above.
      if (neutral > 0.0f && q[i].m_minLength > neutral) q[i].m_minLength = neutral;
    }
    // Likewise no least angle lies beyond the neutral pose's own (a waist wider than the hips opens less
    // than 3pi/4 over them).
    for (int i = 0; i < 10; ++i) {
      gmAngleConstraint& c = m_angleConstraints[i];
      // Taken afresh from the table, as an earlier fit to another figure may have lowered it.
      c.m_minAngle = c_angles[i].least;
      const mlVector3D e1 = p[c.m_particleB].m_position - p[c.m_vertex].m_position;
      const mlVector3D e2 = p[c.m_particleC].m_position - p[c.m_vertex].m_position;
      const float l1 = e1.Magnitude();
      const float l2 = e2.Magnitude();
      // With two joints on one spot there is no angle to measure, so the table's value stands.
      if (l1 <= 0.0f || l2 <= 0.0f) continue;
      const float neutral = mlArcCosFast((e1 * e2) / (l1 * l2));
      // A neutral angle of 2.0 radians replaces a least of 2.356; a wider one leaves the limit
      // alone.
      if (neutral < c.m_minAngle) c.m_minAngle = neutral;
    }
    // Run again because the limits have changed and their squares and cosines must follow. The
    // particles have not moved since the first call, so the stick lengths come out the same.
    InitialiseConstraints();
  }
  // 11. Each node's matrix in its bone's frame.
  CalculateDollAxes();
  for (int b = 0; b < c_numBones; ++b) {
    mlMatrix3x4 frame;
    CalculateBoneMatrix(frame, b);
    mlMatrix3x4 inverse;
    mlMatrixInvert(inverse, frame);
    // The offset is the inverse of the particle-built frame times the node's matrix. Update
    // multiplies frame by offset, so while the particles stay where they were fitted the result is
    // the node's own matrix, and the figure does not jump as the ragdoll takes over.
    mlMatrixMultiply(m_boneOffsets[b], inverse, m_boneFrames[b]);
  }
  m_initialised = 1;
  m_atRest = false;
}

// The rows are the bone's axes and the origin is its starting joint.
void gmRagDoll::BoneFrameFromRows(mlMatrix3x4& frame, const mlVector3D& r0, const mlVector3D& r1, const mlVector3D& r2,
                                  int start) const {
  frame.row0 = r0;
  frame.row1 = r1;
  frame.row2 = r2;
  frame.SetTranslation(m_particles[start].m_position);
}

// Finds the turn that carries the body's down axis onto the limb's direction and applies it to all
// three body axes. The second row therefore runs along the limb, and a limb hanging straight down
// gets no turn at all. Twist comes from the body axes alone, since two joints cannot define it.
void gmRagDoll::RootLimbFrame(mlMatrix3x4& frame, int bone) {
  const gmRagDollJointDatabase& db = Database();
  const int start = db.GetBoneEnd(m_type, bone, 0);
  const int end = db.GetBoneEnd(m_type, bone, 1);
  const mlVector3D d = RagDollNormalised(m_particles[end].m_position - m_particles[start].m_position);
  const mlVector3D& u = m_dollAxes[2];
  const mlVector3D& f = m_dollAxes[1];
  mlMatrix3x3 turn;
  mlMatrixUtility::MatrixFromVectorRotation(turn, u * -1.0f, d);
  BoneFrameFromRows(frame, turn.Transform(f), turn.Transform(u * -1.0f), turn.Transform(mlVectorCross(u, f)), start);
}

// Builds pelvis (4) or chest (5) from the four joints at its corners. The upward and sideways
// edges are summed over both sides, so one displaced corner tilts the frame only partly; the sums
// need no halving because they are normalised.
void gmRagDoll::TorsoFrame(mlMatrix3x4& frame, int bone) {
  const gmParticle* p = m_particles;
  mlVector3D u;
  mlVector3D d;
  if (bone == 4) {
    u = (p[6].m_position - p[3].m_position) + (p[7].m_position - p[0].m_position);
    d = (p[6].m_position - p[7].m_position) + (p[3].m_position - p[0].m_position);
  } else {
    u = (p[9].m_position - p[6].m_position) + (p[12].m_position - p[7].m_position);
    d = (p[9].m_position - p[12].m_position) + (p[6].m_position - p[7].m_position);
  }
  u = RagDollNormalised(u);
  const mlVector3D f = RagDollNormalised(mlVectorCross(u, d));
  d = RagDollNormalised(d);
  // This equals u with its part along d removed, so the rows stay at right angles even when the
  // four corners have been pushed out of square.
  mlVector3D s = mlVectorCross(d, f);
  const int start = bone == 4 ? 3 : 6;
  if (s.NormaliseSafe()) {
    BoneFrameFromRows(frame, d, RagDollNormalised(mlVectorCross(s, d)), s, start);
  } else {
    s = RagDollNormalised(mlVectorCross(d, u));
    BoneFrameFromRows(frame, d, RagDollNormalised(mlVectorCross(d, s)), s, start);
  }
}

void gmRagDoll::CalculateBoneMatrix(mlMatrix3x4& frame, int bone) {
  const gmRagDollJointDatabase& db = Database();
  const int start = db.GetBoneEnd(m_type, bone, 0);
  const int end = db.GetBoneEnd(m_type, bone, 1);
  // A bone lacking either end joint has no direction, so it gets the identity.
  if (start == -1 || end == -1) {
    frame = mlMatrix3x4Identity;
    return;
  }
  // Must be tested before the parent lookup: these two also have parent -1 and would otherwise be
  // built as limbs.
  if (bone == 4 || bone == 5) {
    TorsoFrame(frame, bone);
    return;
  }
  const int parent = c_parentBone[bone];
  if (parent < 0) {
    RootLimbFrame(frame, bone);
    return;
  }
  // The parent's frame is worked out anew rather than read from m_boneFrames, so the result does
  // not depend on the order in which bones are calculated.
  mlMatrix3x4 parentFrame;
  RootLimbFrame(parentFrame, parent);
  const mlVector3D d = RagDollNormalised(m_particles[end].m_position - m_particles[start].m_position);
  mlMatrix3x3 turn;
  // Swings the parent's frame from the parent's direction onto this bone's. With a straight elbow
  // or knee the turn is nil and the child shares its parent's axes, so twist carries down the
  // limb.
  mlMatrixUtility::MatrixFromVectorRotation(turn, parentFrame.row1, d);
  BoneFrameFromRows(frame, turn.Transform(parentFrame.row0), turn.Transform(parentFrame.row1),
                    turn.Transform(parentFrame.row2), start);
}

// The contact sums are cleared before the integrator runs, because HookCollision adds to them as
// contacts are reported.
void gmRagDoll::Update(float dt) {
  m_collisionVelocity = mlVector3DZero;
  m_collisionNormal = mlVector3DZero;
  m_numCollisions = 0;
  if (m_initialised == 1) {
    gmVerletIntegrator::Update(dt);
    CalculateDollAxes();
    for (int b = 0; b < m_numBones; ++b) CalculateBoneMatrix(m_boneFrames[b], b);
    for (int b = 0; b < m_numBones; ++b) {
      mlMatrix3x4 world;
      mlMatrixMultiply(world, m_boneFrames[b], m_boneOffsets[b]);
      m_boneTransforms[b].SetMatrix(world);
    }
  }
  // Called even before a fit, so the cooldowns still count down.
  HookUpdate();
  // Weights the mean contact velocity by the share of joints touching: 3 contacts among 15
  // particles with a mean of 10 leave 2.
  if (m_numCollisions > 0)
    m_collisionVelocity =
        m_collisionVelocity * (static_cast<float>(m_numCollisions) / static_cast<float>(m_numParticles));
}

// Pushes each joint away from the centre by strength over distance. Distances under 1 count as 1,
// so 100 gives 25 at distance 4 and no more than 100 close in. The push is added to what is
// already gathered for the next step, and the body is woken.
void gmRagDoll::ApplyExplosion(const mlVector3D& centre, float strength) {
  for (int j = 0; j < m_numParticles; ++j) {
    const mlVector3D d = m_particles[j].m_position - centre;
    const float r = std::clamp(d.Magnitude(), 1.0f, c_noLimit);
    // A joint on the centre itself is thrown upwards.
    const mlVector3D direction = d.MagnitudeSquared() > 0.0f ? RagDollNormalised(d) : mlVectorZ;
    m_particles[j].m_force = m_particles[j].m_force + direction * (strength / r);
  }
  m_atRest = false;
}

// Same falloff, but every joint is pushed the same way. The direction is not normalised, so its
// length scales the push.
void gmRagDoll::ApplyExplosionWithDirection(const mlVector3D& centre, const mlVector3D& direction, float strength) {
  for (int j = 0; j < m_numParticles; ++j) {
    const float r = std::clamp((m_particles[j].m_position - centre).Magnitude(), 1.0f, c_noLimit);
    m_particles[j].m_force = m_particles[j].m_force + direction * (strength / r);
  }
  m_atRest = false;
}

// No falloff: each joint gets the same push wherever it is.
void gmRagDoll::ApplyExplosionImpact(const mlVector3D& direction, float strength) {
  for (int j = 0; j < m_numParticles; ++j) m_particles[j].m_force = m_particles[j].m_force + direction * strength;
  m_atRest = false;
}

void gmRagDoll::ApplyPointImpact(int joint, const mlVector3D& push) {
  if (!IsJoint(joint)) return;
  m_particles[joint].m_force = m_particles[joint].m_force + push;
}

// Moving both positions leaves the joint without velocity; moving only the current one would make
// the integrator see the jump as speed.
void gmRagDoll::SetJointPosition(int joint, const mlVector3D& position) {
  if (!IsJoint(joint)) return;
  m_particles[joint].m_position = position;
  m_particles[joint].m_oldPosition = position;
}

void gmRagDoll::SetJointFixed(int joint, bool fixed) {
  if (!IsJoint(joint)) return;
  // An inverse mass of 0 pins the joint. Freeing it derives the value from the mass again, so a
  // mass of 2 gives 0.5.
  m_particles[joint].m_inverseMass = fixed ? 0.0f : 1.0f / m_particles[joint].m_mass;
}

bool gmRagDoll::IsAnyJointFixed() const {
  for (int j = 0; j < m_numParticles; ++j)
    if (m_particles[j].m_inverseMass == 0.0f) return true;
  return false;
}

// Velocity is not stored, so it is set by placing the old position one step behind: 30 units a
// second with a step of 1/60 puts it 0.5 back. The joint itself does not move.
void gmRagDoll::SetJointVelocity(int joint, const mlVector3D& velocity) {
  if (!IsJoint(joint)) return;
  m_particles[joint].m_oldPosition = m_particles[joint].m_position - velocity * m_timeStep;
}

mlVector3D gmRagDoll::GetJointVelocity(int joint) const {
  if (!IsJoint(joint)) return mlVector3DZero;
  return (m_particles[joint].m_position - m_particles[joint].m_oldPosition) * (1.0f / m_timeStep);
}

// Shifts the whole body so that the given joint lands on the position. Old positions move along
// with the new ones, which keeps both the pose and every joint's velocity.
void gmRagDoll::Teleport(const mlVector3D& position, int joint) {
  if (!IsJoint(joint)) return;
  const mlVector3D shift = position - m_particles[joint].m_position;
  for (int j = 0; j < m_numParticles; ++j) {
    m_particles[j].m_position = m_particles[j].m_position + shift;
    m_particles[j].m_oldPosition = m_particles[j].m_oldPosition + shift;
  }
}

// The body's centre is taken as the midpoint between the hips.
mlVector3D gmRagDoll::GetCentre() const {
  return (m_particles[0].m_position + m_particles[3].m_position) * 0.5f;
}

void gmRagDoll::StopRagdollSound() {
  // Voice 0 means none is playing. The handle is forgotten even when the player no longer exists,
  // so it cannot be used later.
  if (m_slideVoice != 0)
    if (gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance()) player->StopVoice(m_slideVoice, false);
  m_slideVoice = 0;
}

void gmRagDoll::HookCollision(const gmVerletCollisionResult& contact) {
  const float n = static_cast<float>(m_numCollisions);
  // A running mean over this update's contacts: after one contact at 4, a second at 10 along the
  // same line gives (4 * 1 + 10) / 2 = 7. Contacts too slow to be heard still count here.
  m_collisionVelocity = (m_collisionVelocity * n + contact.m_velocity) * (1.0f / (n + 1.0f));
  m_collisionNormal = (m_collisionNormal * n + contact.m_normal) * (1.0f / (n + 1.0f));
  ++m_numCollisions;
  const float s2 = contact.m_velocity.MagnitudeSquared();
  if (s2 <= c_lightImpactSpeedSquared) return;
  const bool heavy = s2 > c_heavyImpactSpeedSquared;
  // A heavy impact during the cooldown is dropped altogether; it does not fall back to the light
  // sound.
  if (heavy && m_torsoImpactCooldown > 0) return;
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  if (player == nullptr) return;
  // Heavy and light impacts have separate voice slots, three and two. The first slot that is empty
  // or has finished is used, and with all of them busy the impact makes neither sound nor
  // vibration.
  unsigned int* voices = heavy ? m_torsoImpactVoices : m_limbImpactVoices;
  const int count = heavy ? 3 : 2;
  for (int i = 0; i < count; ++i) {
    if (voices[i] != 0 && player->IsVoicePlaying(voices[i], false)) continue;
    voices[i] = player->PlayVoice(SurfaceSound(contact.m_material, heavy), contact.m_point, true, c_impactPriority,
                                  false, false);
    // Only heavy impacts start a cooldown, so light ones are limited by their two slots alone.
    if (heavy) m_torsoImpactCooldown = c_heavyImpactCooldown;
    gmVibrationManager::Vibrate(
        -1, heavy ? gmVibrationManager::Action_RagdollHeavy : gmVibrationManager::Action_RagdollLight);
    return;
  }
}

void gmRagDoll::HookUpdate() {
  // The cooldowns count updates, not seconds.
  if (m_torsoImpactCooldown > 0) --m_torsoImpactCooldown;
  if (m_limbImpactCooldown > 0) --m_limbImpactCooldown;
  // Speeds are compared squared, so the root is taken once, for the fastest joint, and only when
  // the loop plays.
  float fastest = 0.0f;
  for (int j = 0; j < m_numParticles; ++j)
    fastest = std::max(
        fastest, ((m_particles[j].m_position - m_particles[j].m_oldPosition) * (1.0f / m_timeStep)).MagnitudeSquared());
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  if (fastest <= c_slideSpeedSquared || player == nullptr) {
    StopRagdollSound();
    return;
  }
  if (m_slideVoice == 0) {
    // The loop starts at the actor's place, and the last line of this function moves it to the
    // hips in the same update.
    const mlVector3D at = m_actor != nullptr ? gxSceneUtil::GetWorldSpacePosition(m_actor) : mlVector3DZero;
    m_slideVoice = player->PlayVoice(gmSoundID_HomingMissile_Trail, at, true, c_impactPriority, false, false);
    // If no voice was granted, the next update that is fast enough tries again.
    if (m_slideVoice == 0) return;
    player->SetVoicePitch(m_slideVoice, c_slidePitch, false);
  }
  // Maps speed 25 to 0 and 70 to 1. At 47.5, f is 0.5, giving volume 0.25 and pitch 0.8.
  const float f = (std::sqrt(fastest) - 25.0f) / 45.0f;
  // Above speed 70 the volume is not set again and keeps its last value, while the pitch goes on
  // rising until f reaches 2.2, a speed of 124.
  if (f <= 1.0f) player->SetVoiceVolume(m_slideVoice, 0.5f * f, true, false);
  if (0.3f + f <= 2.5f) player->SetVoicePitch(m_slideVoice, 0.3f + f, false);
  player->SetVoicePosition(m_slideVoice, GetCentre(), false);
}
