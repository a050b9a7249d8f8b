// The ragdoll on figures of the test's own: the fit (joints on the named nodes, the waist to either side of
// its node, the weapon hand of type 1 on its forearm, default places for missing nodes, bones that start
// where their nodes are), the pushes and joint access, falling on flat ground, holding and throwing, and the
// impact and flight sounds heard through the game's sound layer.
#include "game/weapons/ragdoll/GM_RagDoll.h"

#include "collision/PL_CollisionMaterial.h"
#include "game/weapons/ragdoll/GM_RagDollJointDatabase.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "game/weapons/ragdoll/GM_VerletCollisionResult.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_CollisionWorld.h"
#include "tests/support/TS_RagDollFigure.h"
#include "tests/support/TS_StripScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ragDollTest {

// Two steps bounds used below follow from this: 90 steps are three seconds of simulated time and
// 600 are twenty.
constexpr float kDt = 1.0f / 30.0f;
constexpr float kPi = 3.14159265f;

// Each axis is compared by itself, so the tolerance bounds a box and not a distance. A tolerance
// of 0 asks for the exact same place, which the rest test uses.
void ExpectAt(const mlVector3D& p, const mlVector3D& q, float tolerance = 1e-4f) {
  EXPECT_NEAR(p.x, q.x, tolerance);
  EXPECT_NEAR(p.y, q.y, tolerance);
  EXPECT_NEAR(p.z, q.z, tolerance);
}

// The node is read through the actor, so its place and turn are already in the result. This gives
// the tests a reference that does not pass through the ragdoll.
mlVector3D WorldPosition(const ts::RagDollFigure& figure, const char* name) {
  return figure.actor->GetWorldSpacePosition(figure.NodeData(name));
}

// A ragdoll of the type fitted to the figure as the controller fits it.
void Fit(gmRagDoll& doll, const ts::RagDollFigure& figure, int type) {
  // The type and the actor must be in place before InstantInitialise, which picks joints by the
  // type and exits the process when there is no actor.
  doll.m_type = type;
  // Both pointers are borrowed from the figure, so the tests declare the figure before the doll
  // and it is destroyed after it.
  doll.m_actor = doll.m_secondActor = figure.actor.get();
  doll.InstantInitialise();
  // Without this flag Update would rebuild the bones but take no step, so a fitted doll would hang
  // where it was placed.
  doll.m_active = true;
}

TEST(RagDollFit, JointsLieOnTheirNodesAndTheWaistEitherSideOfItsNodeAlongItsY) {
  const mlVector3D at(10.0f, -5.0f, 2.0f);
  // At a quarter turn the figure's Y lies along the world's X axis. A fit that spread the waist
  // along the world's Y would pass at yaw 0 and fail here.
  for (const float yaw : {0.0f, kPi / 2.0f}) {
    SCOPED_TRACE(yaw);
    const mlQuaternion turn(mlVector3D(0.0f, 0.0f, 1.0f), yaw);
    ts::RagDollFigure figure(ts::RagDollFigure::Type0Nodes(), 1.0f, at, turn);
    gmRagDoll doll;
    Fit(doll, figure, 0);
    EXPECT_EQ(doll.m_initialised, 1);
    EXPECT_FALSE(doll.m_atRest);
    const gmRagDollJointDatabase db;
    // The two waist joints, 6 and 7, lie off their node and are checked below. The head, 8, is
    // left out because the fit moves it along the spine.
    for (int joint : {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14})
      ExpectAt(doll.GetJointPosition(joint), WorldPosition(figure, db.GetJointName(0, joint)));
    // 0.4 either side of the stomach along its Y, then widened by 0.175 of the hips' width (0.24) each way.
    const mlVector3D side = turn.TransformVector(mlVector3D(0.0f, 1.0f, 0.0f)) * (0.4f + 0.175f * 0.24f);
    // The offset is 0.4 + 0.175 * 0.24 = 0.442, so the two waist joints end 0.884 apart, with 6 on
    // the positive side of the node's Y and 7 on the negative side.
    ExpectAt(doll.GetJointPosition(6), WorldPosition(figure, "Stomach") + side, 1e-3f);
    ExpectAt(doll.GetJointPosition(7), WorldPosition(figure, "Stomach") - side, 1e-3f);
    // Every joint stands still with the type's radius; the sweep takes the type's body radius.
    for (int joint = 0; joint < gmRagDoll::c_numJoints; ++joint) {
      // Velocity in a Verlet body is the gap between the old and the present place. Zero here
      // shows that the fit set both, so the first step does not fling the joint.
      EXPECT_FLOAT_EQ(doll.GetJointVelocity(joint).MagnitudeSquared(), 0.0f);
      EXPECT_FLOAT_EQ(doll.m_particles[joint].m_collisionRadius, 0.5f);
    }
    EXPECT_FLOAT_EQ(doll.m_broadPhaseRadius, 5.0f);
  }
}

TEST(RagDollFit, EachBoneStartsWhereItsNodeIsAndTheFirstStepKeepsThePose) {
  ts::RagDollFigure figure(ts::RagDollFigure::Type0Nodes(), 1.0f, mlVector3D(0.0f, 0.0f, 3.0f),
                           mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 0.7f));
  gmRagDoll doll;
  Fit(doll, figure, 0);
  // Gravity is off as well, so nothing but the rebuilding of the bones can account for a
  // difference from the nodes.
  doll.m_gravity = 0.0f;
  doll.m_active = false;  // the bones are rebuilt from the joints without a step
  doll.Update(kDt);
  const gmRagDollJointDatabase db;
  for (int bone = 0; bone < gmRagDoll::c_numBones; ++bone) {
    SCOPED_TRACE(db.GetBoneName(0, bone));
    mlTransform node;
    figure.actor->BuildLocalToWorldTransform(node, figure.NodeData(db.GetBoneName(0, bone)));
    ExpectAt(doll.m_boneTransforms[bone].GetTranslation(), node.GetTranslation(), 1e-3f);
    // Carrying the X axis through both transforms compares the turn as well as the place, apart
    // from a twist about X itself.
    const mlVector3D x = doll.m_boneTransforms[bone].TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    ExpectAt(x, node.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f)), 1e-3f);
  }
}

TEST(RagDollFit, TheSoldiersWeaponHandWithoutItsNodeLiesOnTheForearmAndMissingJointsTakeTheirDefaults) {
  // Scale 2 separates a fixed offset from a scaled one: a point carried through the node's whole
  // transform would land 2.8, 0.4, 0.3 from the forearm instead of 1.4, 0.2, 0.15.
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    const mlVector3D at(1.0f, 2.0f, 0.0f);
    ts::RagDollFigure figure(ts::RagDollFigure::Type1Nodes(), scale, at);
    figure.actor->SetScale(scale);
    gmRagDoll doll;
    Fit(doll, figure, 1);
    mlTransform forearm;
    figure.actor->BuildLocalToWorldTransform(forearm, figure.NodeData("RForeArm"));
    // The point is divided by the node's scale and carried through it: 1.4, 0.2, 0.15 from the forearm at any scale.
    ExpectAt(doll.GetJointPosition(14),
             forearm.GetTranslation() + forearm.GetRotation().TransformVector(mlVector3D(1.4f, 0.2f, 0.15f)), 1e-3f);
    // The right elbow ("RForeArm") is there; a type 1 figure without "LForeArm" ... has it too: the figure
    // lacks only the weapon hand.
    ExpectAt(doll.GetJointPosition(13), forearm.GetTranslation(), 1e-3f);
  }
  // A figure with no named node at all: every joint at its default place, carried through the actor.
  ts::RagDollFigure bare({{"Root", "", mlVector3DZero}}, 1.0f, mlVector3D(5.0f, 0.0f, 0.0f),
                         mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), kPi));
  gmRagDoll doll;
  Fit(doll, bare, 2);
  const gmRagDollJointDatabase db;
  const mlVector3D head = db.GetJointPosition(2, 8);
  // The head moves along the spine to its height above the shoulders; the others keep their place.
  for (int joint : {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14}) {
    // The actor is turned half a circle about Z and stands at x = 5, so a default place of (1, 2,
    // 3) would be expected at (4, -2, 3).
    const mlVector3D d = db.GetJointPosition(2, joint);
    ExpectAt(doll.GetJointPosition(joint), mlVector3D(5.0f - d.x, -d.y, d.z), 1e-3f);
  }
  // The head gets a lower bound because it does not keep its table place. The table's height is
  // printed on failure for comparison.
  EXPECT_GT(doll.GetJointPosition(8).z, 3.0f) << head.z;
}

TEST(RagDollFit, LimitsComeFromTheNeutralPoseAndNeverLieBeyondIt) {
  // At three times the robot's size every separation fits: the limits are the table's. At its own size the
  // shoulder lies 0.6 from its wrist and the waist opens less than 3pi/4 over the hips, so those limits
  // shrink to the pose's own.
  struct Case {
    float scale;
    float shoulderToWrist;  // inequality 8, joints 14 and 12
    bool hipOpenAsTable;    // angle 0 at the left hip
  };
  // The limit is the smaller of the table's value and the pose's own distance. At scale 3 the pose
  // gives 1.8, so the table's 0.8 stands; at scale 1 the pose gives 0.6, which replaces it.
  for (const Case& c : {Case{3.0f, 0.8f, true}, Case{1.0f, 0.6f, false}}) {
    SCOPED_TRACE(c.scale);
    ts::RagDollFigure figure(ts::RagDollFigure::Type0Nodes(), c.scale);
    gmRagDoll doll;
    Fit(doll, figure, 0);
    const gmInequalityConstraint& arm = doll.m_inequalityConstraints[8];
    EXPECT_NEAR(arm.m_minLength, c.shoulderToWrist, 1e-4f);
    // The square is kept beside the length, so lowering one has to lower the other: 0.64 for the
    // table's limit and 0.36 for the shrunk one.
    EXPECT_NEAR(arm.m_minLengthSquared, c.shoulderToWrist * c.shoulderToWrist, 1e-4f);
    EXPECT_NEAR(doll.m_inequalityConstraints[1].m_minLength, 0.4f * c.scale, 1e-4f) << "hip to ankle: the thigh";
    EXPECT_FLOAT_EQ(doll.m_inequalityConstraints[1].m_maxLength, gmRagDoll::c_noLimit);
    // The number is 3pi/4 as the table holds it. Exact equality tells an untouched limit from one
    // taken from the pose, which would come out as some smaller float.
    EXPECT_EQ(doll.m_angleConstraints[0].m_minAngle == 2.3561945f, c.hipOpenAsTable);
    EXPECT_LE(doll.m_angleConstraints[0].m_minAngle, 2.3561945f);
    // The sticks take their rest lengths from the pose: the thigh, the hips' width.
    EXPECT_NEAR(doll.m_stickConstraints[0].m_length, 0.4f * c.scale, 1e-4f);
    // At scale 3 the hips are 0.72 apart and at scale 1 they are 0.24, so a rest length copied
    // from a table could not satisfy both cases.
    EXPECT_NEAR(doll.m_stickConstraints[4].m_length, 0.24f * c.scale, 1e-4f);
  }
}

// EXPECT_EXIT runs the block in a child process, so the fatal exit ends that process and not the
// test run. The message is matched against what the child writes to its error stream.
TEST(RagDollFit, FittingWithoutAnActorIsFatal) {
  EXPECT_EXIT(
      {
        gmRagDoll doll;
        doll.InstantInitialise();
      },
      ::testing::ExitedWithCode(1), "gmRagDoll: fitted without an actor");
}

TEST(RagDollPushes, BlastsFallOffWithDistanceImpactsAreEvenAndAJointOnTheCentreGoesUp) {
  ts::RagDollFigure figure;
  gmRagDoll doll;
  Fit(doll, figure, 0);
  // The blast is centred exactly on joint 8, where the direction away from the centre has no
  // length. The push then goes straight up at full strength instead of dividing by zero.
  const mlVector3D centre = doll.GetJointPosition(8);  // on the head itself
  doll.ApplyExplosion(centre, 100.0f);
  ExpectAt(doll.m_particles[8].m_force, mlVector3D(0.0f, 0.0f, 100.0f));
  for (int joint = 0; joint < 15; ++joint) {
    if (joint == 8) continue;
    const mlVector3D d = doll.GetJointPosition(joint) - centre;
    // The falloff divides by the distance but never by less than 1, so a joint inside one unit
    // gets the full push. With strength 100, a joint at 4 gets 25 and a joint at 0.5 gets 100.
    const float r = std::max(1.0f, d.Magnitude());
    ExpectAt(doll.m_particles[joint].m_force, d * (100.0f / (r * d.Magnitude())), 1e-3f);
  }
  // Pushes add up until a step uses them, so a fresh doll is needed to read the next forces
  // without the first blast in them.
  gmRagDoll second;
  Fit(second, figure, 0);
  const mlVector3D direction(0.0f, 2.0f, 0.0f);  // used as given, not normalised
  // The centre is 4 from joint 0, so strength 8 falls to 2. Multiplied by the direction's length
  // of 2, the push becomes 4 along Y.
  second.ApplyExplosionWithDirection(second.GetJointPosition(0) + mlVector3D(4.0f, 0.0f, 0.0f), direction, 8.0f);
  ExpectAt(second.m_particles[0].m_force, mlVector3D(0.0f, 4.0f, 0.0f));
  second.ApplyExplosionImpact(mlVector3D(1.0f, 0.0f, 0.0f), 3.0f);
  // This joint still holds its share of the directed blast along Y, so X alone is compared. The
  // impact adds the same 3 at any distance.
  ExpectAt(second.m_particles[14].m_force.x * mlVectorX, mlVector3D(3.0f, 0.0f, 0.0f));
}

TEST(RagDollPushes, TeleportToAJointsOwnPlaceChangesNothingAndElsewhereKeepsShapeAndVelocity) {
  ts::RagDollFigure figure;
  gmRagDoll doll;
  Fit(doll, figure, 0);
  doll.SetJointVelocity(3, mlVector3D(1.0f, 2.0f, 3.0f));
  std::vector<mlVector3D> before, old;
  for (int j = 0; j < 15; ++j) {
    before.push_back(doll.m_particles[j].m_position);
    old.push_back(doll.m_particles[j].m_oldPosition);
  }
  // The target is the joint's own place, so the shift is zero and the places must match exactly,
  // not within a tolerance.
  doll.Teleport(doll.GetJointPosition(5), 5);
  for (int j = 0; j < 15; ++j) {
    EXPECT_EQ(doll.m_particles[j].m_position.x, before[j].x);
    EXPECT_EQ(doll.m_particles[j].m_oldPosition.z, old[j].z);
  }
  // One shift is added to the present and the old place of the whole body. Moving the present
  // place alone would turn the jump into a huge velocity.
  doll.Teleport(mlVector3D(100.0f, 0.0f, 0.0f), 5);
  ExpectAt(doll.GetJointPosition(5), mlVector3D(100.0f, 0.0f, 0.0f));
  ExpectAt(doll.GetJointPosition(0) - doll.GetJointPosition(5), before[0] - before[5]);
  ExpectAt(doll.GetJointVelocity(3), mlVector3D(1.0f, 2.0f, 3.0f), 1e-3f);
  // The centre is the midpoint of joints 0 and 3, not a mean over the skeleton.
  ExpectAt(doll.GetCentre(), (doll.GetJointPosition(0) + doll.GetJointPosition(3)) * 0.5f);
  // A joint outside the skeleton reads zero and takes nothing.
  for (int joint : {-1, 15}) {
    // The indices -1 and 15 lie just outside 0 to 14. The last check after the loop shows that
    // none of these calls moved the body.
    doll.Teleport(mlVector3DZero, joint);
    doll.SetJointPosition(joint, mlVector3DZero);
    doll.SetJointVelocity(joint, mlVector3DZero);
    doll.ApplyPointImpact(joint, mlVector3D(1.0f, 0.0f, 0.0f));
    ExpectAt(doll.GetJointPosition(joint), mlVector3DZero);
    ExpectAt(doll.GetJointVelocity(joint), mlVector3DZero);
  }
  ExpectAt(doll.GetJointPosition(5), mlVector3D(100.0f, 0.0f, 0.0f));
}

// Flat ground at height 0 under the figure.
class RagDollOnGround : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(ts::LoadStripScene({ts::FlatStrip(-40, -40, 40, 40, 0.0f, "Ground")}, {"Ground"}), nullptr);
    manager.Startup();
  }
  // The lowest point of the joints' collision spheres. The ground is at height 0, so the value is
  // the clearance, and below zero it is the depth of the deepest joint.
  static float Lowest(const gmRagDoll& doll) {
    float z = 1e9f;
    for (int j = 0; j < 15; ++j) z = std::min(z, doll.GetJointPosition(j).z - doll.m_particles[j].m_collisionRadius);
    return z;
  }

  // Members are destroyed in reverse order, so the manager goes before the collision world, and
  // the world before the scene.
  ts::CollisionSceneRun scene;
  ts::CollisionWorld world;
  gmRagDollManager manager;
};

TEST_F(RagDollOnGround, LeftAloneItFallsAndRestsOnlyOnceItTouches) {
  ts::RagDollFigure figure(ts::RagDollFigure::Type0Nodes(), 1.0f, mlVector3D(0.0f, 0.0f, 6.0f));
  gmRagDoll doll;
  Fit(doll, figure, 0);
  const float start = doll.GetCentre().z;
  int step = 0;
  for (; step < 600 && !doll.m_atRest; ++step) {
    // Contact is sampled before and after the step. A step that begins or ends within 0.05 of the
    // ground is not judged, since the body may rightly come to rest in it.
    const bool touching = Lowest(doll) < 0.05f;
    doll.Update(kDt);
    if (!touching && Lowest(doll) > 0.05f) ASSERT_FALSE(doll.m_atRest) << "step " << step << ": resting in the air";
  }
  ASSERT_TRUE(doll.m_atRest) << "after " << step << " steps, lowest " << Lowest(doll);
  EXPECT_LT(doll.GetCentre().z, start - 3.0f);
  // The joints may lie slightly inside the ground when the body settles, so the check leaves a
  // tenth of a unit.
  EXPECT_GT(Lowest(doll), -0.1f) << "no joint sinks into the ground";
  std::vector<mlVector3D> rest;
  for (int j = 0; j < 15; ++j) rest.push_back(doll.GetJointPosition(j));
  for (int i = 0; i < 10; ++i) doll.Update(kDt);
  // The comparison is exact because Update at rest moves no joint, not even by a rounding error.
  for (int j = 0; j < 15; ++j) EXPECT_EQ(doll.GetJointPosition(j).z, rest[j].z) << j;
}

TEST_F(RagDollOnGround, APointImpactAtRestWaitsForAWakeThenActsInTheFirstStep) {
  ts::RagDollFigure figure(ts::RagDollFigure::Type0Nodes(), 1.0f, mlVector3D(0.0f, 0.0f, 1.0f));
  gmRagDoll doll;
  Fit(doll, figure, 0);
  for (int step = 0; step < 600 && !doll.m_atRest; ++step) doll.Update(kDt);
  ASSERT_TRUE(doll.m_atRest);
  const mlVector3D hand = doll.GetJointPosition(14);
  // At unit mass a push of 30000 over one step is 30000 / 900, about 33 units, before the
  // constraints pull the hand back. The check below therefore asks for just 2.
  doll.ApplyPointImpact(14, mlVector3D(0.0f, 0.0f, 30000.0f));
  // These updates must neither move the hand nor use up the push, which stays stored until
  // something wakes the body.
  for (int i = 0; i < 5; ++i) doll.Update(kDt);
  ExpectAt(doll.GetJointPosition(14), hand, 0.0f);
  ExpectAt(doll.m_particles[14].m_force, mlVector3D(0.0f, 0.0f, 30000.0f));
  doll.ApplyExplosionImpact(mlVector3DZero, 0.0f);  // wakes it, adds nothing
  EXPECT_FALSE(doll.m_atRest);
  doll.Update(kDt);
  EXPECT_GT(doll.GetJointPosition(14).z, hand.z + 2.0f) << "thrown up in the first step";
  // The step that uses a push also clears it, so the impact acts once and not again in later
  // steps.
  ExpectAt(doll.m_particles[14].m_force, mlVector3DZero);
}

TEST_F(RagDollOnGround, AJointSetAndFixedEachFrameHoldsTheBodyAndReleasedWithAVelocityThrowsIt) {
  ts::RagDollFigure figure(ts::RagDollFigure::Type0Nodes(), 1.0f, mlVector3D(0.0f, 0.0f, 4.0f));
  gmRagDoll doll;
  Fit(doll, figure, 0);
  const mlVector3D grip = doll.GetJointPosition(8) + mlVector3D(0.0f, 0.0f, 1.0f);
  for (int frame = 0; frame < 90; ++frame) {
    // The place is written again before each step, so whatever the last step did to the head, this
    // one starts from the grip.
    doll.SetJointPosition(8, grip);
    doll.SetJointFixed(8, true);
    doll.Update(kDt);
    ASSERT_TRUE(doll.IsAnyJointFixed());
  }
  ExpectAt(doll.GetJointPosition(8), grip, 1e-4f);
  // Hanging still is not enough for rest, because the body touches nothing. If it went to rest
  // here, releasing it would leave it in the air.
  EXPECT_FALSE(doll.m_atRest) << "held in the air";
  EXPECT_GT(Lowest(doll), 0.5f) << "hanging from the head";
  doll.SetJointFixed(8, false);
  EXPECT_FALSE(doll.IsAnyJointFixed());
  // All joints get the same velocity, so the sticks are not stretched and the body flies as one.
  // Ten steps at 15 a second cover 5 units, or about 4.7 after the loss of 0.01 each step, which
  // leaves room above 3.
  for (int j = 0; j < 15; ++j) doll.SetJointVelocity(j, mlVector3D(15.0f, 0.0f, 5.0f));
  const float x = doll.GetCentre().x;
  for (int i = 0; i < 10; ++i) doll.Update(kDt);
  EXPECT_GT(doll.GetCentre().x, x + 3.0f) << "thrown along x";
}

// The impact and flight sounds over the fake driver: the six ragdoll sounds and the trail.
class RagDollSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<tsSoundDefinition> list;
    // The names share one sample, so the tests tell the sounds apart by their id and not by what
    // is played.
    for (const char* name : {"Ragdoll_Limb_Jungle", "Ragdoll_Limb_Rock", "Ragdoll_Limb_Snow", "Ragdoll_Torso_Jungle",
                             "Ragdoll_Torso_Rock", "Ragdoll_Torso_Snow", "HomingMissile_Trail"})
      list.emplace_back(name, 5.0f, 0.8f, 1.0f, 1.0f, 2, std::vector<std::string>{"Knock"});
    m_game.Start(tsSoundListFile(list));
    ASSERT_NE(gmOneShotSoundPlayer::Instance(), nullptr);
    ASSERT_NE(gmLoopingSoundPlayer::Instance(), nullptr);
    // The frame is opened here, before a test plays anything, and closed in TearDown.
    gmSoundSystem3::BeginFrame();
    Fit(doll, figure, 0);
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the flight sound is stopped
    // while the sound game still exists.
    doll.StopRagdollSound();
    // The frame is ended only if one is open, since SetUp may have stopped at a failed assertion
    // before beginning it.
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }
  // A contact whose squared speed is the largest float not above `speedSquared`.
  static gmVerletCollisionResult Contact(float speedSquared, const plCollisionMaterial* material = nullptr) {
    gmVerletCollisionResult contact;
    // The root can be rounded up, and its square would then pass the limit under test. Stepping
    // down one float at a time lets 380 test the boundary from the quiet side.
    float speed = std::sqrt(speedSquared);
    while (speed * speed > speedSquared) speed = std::nextafter(speed, 0.0f);
    contact.m_velocity = mlVector3D(0.0f, 0.0f, -speed);
    contact.m_point = mlVector3D(1.0f, 2.0f, 0.0f);
    contact.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
    contact.m_material = material;
    return contact;
  }
  // The positional one-shot voices that hold each sound now.
  static int Playing(gmSoundID id) {
    int count = 0;
    for (int i = 0; i < gmOneShotSoundPlayer::kPositionalNodeCount; ++i) {
      const gmSoundNode& node = gmOneShotSoundPlayer::GetNode(i);
      if (node.GetSoundID() == id && node.GetUniqueID() != 0) ++count;
    }
    return count;
  }
  const gmSoundNode* SlideNode() const {
    for (int i = 0; i < gmLoopingSoundPlayer::kSlotCount; ++i) {
      const gmLoopingSoundPlayer::loopingSoundParams& slot = gmLoopingSoundPlayer::GetSlot(i);
      // A slide voice of 0 means that the doll has no flight sound. Without that check it would
      // match a node whose own id is 0.
      if (slot.node != nullptr && doll.m_slideVoice != 0 && slot.node->GetUniqueID() == doll.m_slideVoice)
        return slot.node;
    }
    return nullptr;
  }
  void AllJointsAt(float speed) {
    for (int j = 0; j < 15; ++j) doll.SetJointVelocity(j, mlVector3D(0.0f, 0.0f, 0.0f));
    // Joint 4 alone moves and the rest are stilled. The sound still starts at 26, so it follows a
    // single fast joint and not the mean, which would be below 2.
    doll.SetJointVelocity(4, mlVector3D(speed, 0.0f, 0.0f));
  }

  tsSoundGame m_game;
  ts::RagDollFigure figure;
  gmRagDoll doll;
};

TEST_F(RagDollSounds, ContactsAboveTwentyFiveSoundLightAndAbove380HeavyWithAFrameCooldown) {
  // The first and last ids of the six ragdoll sounds are pinned, because a shifted list would
  // change which sound is heard.
  static_assert(gmSoundID_Ragdoll_Limb_Jungle == 339 && gmSoundID_Ragdoll_Torso_Snow == 344);
  doll.HookCollision(Contact(25.0f));
  EXPECT_EQ(Playing(gmSoundID_Ragdoll_Limb_Rock) + Playing(gmSoundID_Ragdoll_Torso_Rock), 0) << "25 is silent";
  doll.HookCollision(Contact(380.0f));
  EXPECT_EQ(Playing(gmSoundID_Ragdoll_Limb_Rock), 1) << "380 is light";
  // A light contact starts no cooldown, so the next one may sound in the same frame and the number
  // of voices is what limits it.
  EXPECT_EQ(doll.m_limbImpactCooldown, 0);
  doll.HookCollision(Contact(200.0f));
  doll.HookCollision(Contact(200.0f));
  EXPECT_EQ(Playing(gmSoundID_Ragdoll_Limb_Rock), 2) << "two limb voices, no more";
  doll.HookCollision(Contact(381.0f));
  EXPECT_EQ(Playing(gmSoundID_Ragdoll_Torso_Rock), 1);
  EXPECT_EQ(doll.m_torsoImpactCooldown, 20);
  doll.HookCollision(Contact(1000.0f));
  EXPECT_EQ(Playing(gmSoundID_Ragdoll_Torso_Rock), 1) << "cooling down";
  // Each HookUpdate takes one frame off the cooldown, so twenty of them bring 20 down to 0 and the
  // next heavy contact is heard.
  for (int frame = 0; frame < 20; ++frame) doll.HookUpdate();
  EXPECT_EQ(doll.m_torsoImpactCooldown, 0);
  doll.HookCollision(Contact(1000.0f));
  EXPECT_EQ(Playing(gmSoundID_Ragdoll_Torso_Rock), 2);
  // Silent contacts count too: 25, 380, 200, 200, 381, 1000 and 1000 make seven.
  EXPECT_EQ(doll.m_numCollisions, 7);
  EXPECT_FLOAT_EQ(doll.m_collisionNormal.z, 1.0f) << "the mean of the normals";
}

TEST_F(RagDollSounds, TheSurfaceChoosesTheSound) {
  struct Case {
    int bits;
    gmSoundID heavy;
  };
  // The mixed cases fix the order of choice: 0x4 wins over 0x8000, and 0x8000 wins over 0x20000. A
  // surface with none of the listed bits, such as 0x2, falls back to rock.
  for (const Case& c : {Case{0x1, gmSoundID_Ragdoll_Torso_Jungle}, Case{0x4 | 0x8000, gmSoundID_Ragdoll_Torso_Jungle},
                        Case{0x8000 | 0x20000, gmSoundID_Ragdoll_Torso_Rock},
                        Case{0x20000, gmSoundID_Ragdoll_Torso_Snow}, Case{0x2, gmSoundID_Ragdoll_Torso_Rock}}) {
    SCOPED_TRACE(c.bits);
    plCollisionMaterial material;
    material.surfaceType = c.bits;
    // The heavy hit of the case before started a cooldown that would silence this one.
    doll.m_torsoImpactCooldown = 0;
    // Voices from earlier cases may still be playing the same sound, so the test looks for one
    // more and not for exactly one.
    const int before = Playing(c.heavy);
    doll.HookCollision(Contact(500.0f, &material));
    EXPECT_EQ(Playing(c.heavy), before + 1);
    // Clearing the doll's record of its voices lets the next case start a new one while the old
    // ones play on.
    doll.m_torsoImpactVoices[0] = doll.m_torsoImpactVoices[1] = doll.m_torsoImpactVoices[2] = 0;
  }
}

TEST_F(RagDollSounds, TheFlightSoundStartsAboveSpeed25AndFollowsItsPitchTo124AndVolumeTo70) {
  AllJointsAt(25.0f);
  doll.HookUpdate();
  EXPECT_EQ(doll.m_slideVoice, 0u) << "25 is not above 25";
  AllJointsAt(26.0f);
  doll.HookUpdate();
  ASSERT_NE(SlideNode(), nullptr);
  EXPECT_EQ(SlideNode()->GetSoundID(), gmSoundID_HomingMissile_Trail);
  struct Case {
    float speed;
    float pitch;
    float volume;
  };
  const float f47 = 22.0f / 45.0f;
  // With f = (speed - 25) / 45, the pitch is 0.3 + f up to 2.5 and the volume 0.5 * f up to 0.5.
  // The volume stops at speed 70, where f is 1, and the pitch at 124, where f is 2.2. The last
  // case drops from 200 to 60 to show that both come down again.
  for (const Case& c :
       {Case{47.0f, 0.3f + f47, 0.5f * f47}, Case{70.0f, 1.3f, 0.5f}, Case{100.0f, 0.3f + 75.0f / 45.0f, 0.5f},
        Case{124.0f, 2.5f, 0.5f}, Case{200.0f, 2.5f, 0.5f}, Case{60.0f, 0.3f + 35.0f / 45.0f, 0.5f * 35.0f / 45.0f}}) {
    SCOPED_TRACE(c.speed);
    AllJointsAt(c.speed);
    doll.HookUpdate();
    ASSERT_NE(SlideNode(), nullptr);
    EXPECT_NEAR(SlideNode()->GetPitchBend(), c.pitch, 1e-3f);
    EXPECT_NEAR(SlideNode()->GetEmitterVolume(), c.volume, 1e-3f);
    ExpectAt(SlideNode()->GetPosition(), doll.GetCentre());
  }
  // The id is saved because the doll sets its own to 0 when it falls silent. Asking the player
  // about the old id then shows that the voice itself has ended.
  const unsigned int voice = doll.m_slideVoice;
  AllJointsAt(5.0f);
  doll.HookUpdate();
  EXPECT_EQ(doll.m_slideVoice, 0u) << "slow again, silent";
  EXPECT_EQ(gmLoopingSoundPlayer::Instance()->SetVoicePitch(voice, 1.0f, false), 0u) << "the voice was stopped";
}

}  // namespace ragDollTest
