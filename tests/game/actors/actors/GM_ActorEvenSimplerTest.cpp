// The command actor: its commands, its placing and release, the frame's centre, target, fire and sensor
// points, the push on a rickety bridge, and the fatal stop of a command its type lacks.
#include "game/actors/actors/GM_ActorEvenSimpler.h"

#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationPrototype.h"
#include "animation/AN_AnimationSourceSet.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "game/actors/actors/GM_ActorSimpleStaticData.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_CommandBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/flow/lod/GM_ActorGroupLODSwitcher.h"
#include "game/flow/lod/GM_ActorLODManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/flow/lod/GM_LODAnimationActor.h"
#include "game/flow/level/GM_LevelStream.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "collision/PL_CollisionModelSphere.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/world/GM_IncidentalObjectRicketyBridge.h"
#include "tests/support/TS_RicketyBridge.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_System.h"
#include "tests/animation/AN_TestSource.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/actors/TS_LevelCollision.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace commandActorTest {

using tsCreatureLife::Object;

// A command actor of the test prototype; its animation hooks do nothing.
// A command that counts the actor's calls; started, it is active until snapped to a stop.
class CountingCommand : public gmCommandBase {
 public:
  // The base is given null and the owner is kept here with its full type, because StartCommand has
  // to register with it.
  explicit CountingCommand(gmActorEvenSimpler* owner) : gmCommandBase(nullptr), m_owner(owner) {}
  void Update(float) override { ++m_updateCount; }
  // Registers itself with the owner as the active command, then turns active; it has no way to
  // refuse.
  bool StartCommand() override {
    m_owner->SetActiveCommand(this);
    m_active = true;
    return true;
  }
  // Clears only the command's own state. The owner's active command pointer is not touched, so
  // whether anything still runs has to be judged by IsActive.
  void SnapStop() override {
    ++m_snapStopCount;
    m_active = false;
  }
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_moving; }
  void Initialise() override { ++m_initialiseCount; }
  void SetMoving(bool moving) { m_moving = moving; }
  int GetInitialiseCount() const { return m_initialiseCount; }
  int GetUpdateCount() const { return m_updateCount; }
  int GetSnapStopCount() const { return m_snapStopCount; }

 private:
  gmActorEvenSimpler* m_owner;
  bool m_active = false;
  bool m_moving = false;
  int m_initialiseCount = 0;
  int m_updateCount = 0;
  int m_snapStopCount = 0;
};

// The animation hooks give neutral answers, no weight and no animation index, so the tests of
// commands, points and damage don't depend on anything playing. The rag doll test drives a real
// mixer directly instead.
class TestActor : public gmActorEvenSimpler {
 public:
  using gmActorEvenSimpler::gmActorEvenSimpler;
  float GetMoveAnimWeight() override { return 0.0f; }
  int GetAnim(int) override { return -1; }
  void StartAnim(int, float, bool) override {}
  void StopAnim(int) override {}
  // The actor owns the mixer from then on.
  void UseMixer(gmAnimationMixer* mixer) { SetMixer(mixer); }
};

// The walker-like prototype "AnimProto_Test": a spine 1 up, a head 1.6 up, a forearm ahead and to the right.
class CommandActor : public tsCreatureLife::CreatureLife {
 protected:
  // The animation manager is started before the prototype is added to it, and the prototype has
  // its name, nodes and neutral data by then. The creature system comes last, when both the
  // dictionary and the level's database are in place.
  void SetUp() override {
    CreatureLife::SetUp();
    gxSystem::Startup();
    gxSceneManager::Startup();
    gmLevelStream::Startup();
    anAnimationManager::Startup(4, 4, 4);
    archive = std::make_unique<gmModelArchive>();
    prototype.SetName("AnimProto_Test");
    // The order of these calls fixes the node indexes that the tests pass to Make: 0 is the spine,
    // 1 the head and 2 the forearm.
    AddNode("Spine", mlVector3D(0, 0, 1));
    AddNode("Head", mlVector3D(0, 0, 1.6f));
    AddNode("RightForearm", mlVector3D(0.5f, -0.3f, 1.2f));
    prototype.EnsureNeutralData();
    anAnimationManager::AddPrototype(&prototype);
    // The name must match the prototype registered above. The source set's name is the one that
    // the rag doll test gives to its own set.
    data.m_prototypeName = "AnimProto_Test";
    data.m_sourceSetName = "AnimSourceSet_Test";
    Dictionary();
    // The single grunt has "Generate" false, so tests hand it a body themselves or force its
    // spawn.
    m_root.Write("Levels/Sample/creature.tdb",
                 tsCreatureLife::LevelDatabase({{"CreatureLightGrunt", 1, {{"Position", "0 0 0"}, {"Generate", "false"}}}}));
    gmCreatureSystem::Startup();
  }
  // The actors go first, while the LOD manager, the archive, the prototype and the managers they
  // were built on still exist; the rest follows from the newest to the oldest.
  void TearDown() override {
    gmIncidentalObjectRicketyBridge::s_material = nullptr;
    actor.reset();
    previous.reset();
    delete lodManager;
    lodManager = nullptr;
    archive.reset();
    // The prototype is a member of the fixture and not the manager's own, so it is taken out
    // before the manager shuts down.
    anAnimationManager::RemovePrototype(&prototype);
    anAnimationManager::Shutdown();
    gmLevelStream::Shutdown();
    gxSystem::Shutdown();
    CreatureLife::TearDown();
  }
  // Each node is hung as the last child, which keeps the order of adding, and its position is
  // relative to the prototype's root.
  void AddNode(const char* name, const mlVector3D& at) {
    auto* node = new gxSceneNode;
    node->SetName(name);
    node->SetPosition(at);
    node->SetParent(&prototype, gxSceneNode::kLastChild);
  }
  // A started actor of the data; the nodes as given (-1 none). Placed, it hangs under the LOD switcher.
  TestActor& Make(int centre, int target, int fire, int sensor) {
    // Created by the first Make and shared by later ones, so all actors of a test hang under the
    // same switcher.
    if (lodManager == nullptr) lodManager = new gmActorLODManager;
    data.m_centreNode = static_cast<std::int16_t>(centre);
    data.m_targetNode = static_cast<std::int16_t>(target);
    data.m_fireNode = static_cast<std::int16_t>(fire);
    data.m_sensorNode = static_cast<std::int16_t>(sensor);
    // The last actor is parked instead of destroyed, so a reference from the Make before stays
    // good for one more call. With three calls, the second parks the first actor and the third
    // destroys it.
    previous = std::move(actor);
    actor = std::make_unique<TestActor>(&data);
    actor->Startup();
    return *actor;
  }
  gmCreatureAI* Grunt() { return static_cast<gmCreatureAI*>(gmCreatureSystem::FindCreature(1)); }
  // A failure is reported at these lines and not at the caller's, which is why some tests add a
  // SCOPED_TRACE to name the case.
  static void Near(const mlVector3D& a, const mlVector3D& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
  }

  std::unique_ptr<gmModelArchive> archive;
  anAnimationPrototype prototype;
  gmActorSimpleStaticData data;
  std::unique_ptr<TestActor> actor;
  std::unique_ptr<TestActor> previous;
  gmActorLODManager* lodManager = nullptr;
};

TEST_F(CommandActor, ACommandAddedTwiceIsListedOnceAndInitialisedTwice) {
  TestActor& a = Make(-1, -1, -1, -1);
  auto* walk = new CountingCommand(&a);
  auto* turn = new CountingCommand(&a);
  // Adding the same command again calls its Initialise again but does not list it again: three
  // calls leave two entries, and `walk` is initialised twice.
  a.AddCommand(walk);
  a.AddCommand(walk);
  a.AddCommand(turn);
  EXPECT_EQ(a.GetCommands().size(), 2u);
  EXPECT_EQ(walk->GetInitialiseCount(), 2);
  walk->StartCommand();
  EXPECT_EQ(a.GetActiveCommand(), walk);
  // The walk is running, so excluding `turn` still finds it while excluding `walk` finds nothing.
  // After the stop, even null, which excludes no command, finds none.
  EXPECT_TRUE(a.AnyCommandActiveOtherThan(turn));
  EXPECT_FALSE(a.AnyCommandActiveOtherThan(walk));
  a.StopAllCommands();
  EXPECT_EQ(walk->GetSnapStopCount(), 1);
  EXPECT_FALSE(a.AnyCommandActiveOtherThan(nullptr));
}

TEST_F(CommandActor, PlacingShowsAndLinksTheBodyAndReleasingHidesItDead) {
  // The test figure has no hit-location file: its main volume is a ball of the soldiers' material.
  gmCollisionManager::Startup();
  const plCollisionModelSphere ball(mlVector3D(0, 0, 1), 0.5f);
  // The spine gives centre and target, the forearm the fire point and the head the sensor.
  TestActor& a = Make(0, 0, 2, 1);
  a.GetHitLocationCollision()->ShareMainShape(&ball, gmCollisionMaterial::s_cmEnemyLightGrunt);
  auto* lod = dynamic_cast<gmLODAnimationActor*>(a.GetAnimationActor());
  ASSERT_NE(lod, nullptr);
  EXPECT_EQ(dynamic_cast<gmSwitcherAnimationActor*>(lod)->GetSwitchers().size(), 2u) << "effects and motion";
  EXPECT_EQ(a.GetEffectSwitcher()->GetDisplayListIndex(), 4);
  a.Initialise(mlVector3D(3, 4, 0), mlQuaternionIdentity, Grunt());
  EXPECT_FALSE(a.IsDead());
  EXPECT_TRUE(a.ValidTarget());
  EXPECT_EQ(a.GetGlobalSpeedScale(), 1.0f);
  EXPECT_EQ(a.GetGroundMode(), 1);
  ASSERT_TRUE(a.GetHitLocationCollision()->IsEnabled());
  EXPECT_EQ(a.GetHitLocationCollision()->GetCollisionHelper()->entity->userData, static_cast<void*>(Grunt()));
  EXPECT_EQ(lod->GetParent(), lodManager->GetSwitcher());
  // Placing sets both low flag bits and releasing clears both, which goes further than SetDead on
  // the base actor, where 0x1 stays.
  EXPECT_EQ(lod->GetFlags() & 0x3, 0x3u);
  EXPECT_EQ(a.GetPosition().x, 3.0f);
  a.Uninitialise();
  EXPECT_TRUE(a.IsDead());
  EXPECT_FALSE(a.ValidTarget());
  EXPECT_EQ(a.GetHealth(), 0.0f);
  EXPECT_FALSE(a.GetHitLocationCollision()->IsEnabled());
  // The link is checked from both ends: the model has no parent and the switcher no longer lists
  // it.
  EXPECT_EQ(lod->GetParent(), nullptr);
  EXPECT_TRUE(lodManager->GetSwitcher()->GetActors().empty());
  EXPECT_EQ(lod->GetFlags() & 0x3, 0x0u);
  EXPECT_FALSE(a.GetShadowSprites().IsEnabled());
  gmCollisionManager::Shutdown();
}

TEST_F(CommandActor, AStillFrameKeepsTheCentreVelocityAtZero) {
  TestActor& a = Make(0, -1, -1, -1);
  a.Initialise(mlVector3D(0, 0, 0), mlQuaternionIdentity, Grunt());
  // Placing leaves the ground mode at 1. This fixture reads in no floor, so the tests that want
  // exact positions switch to 0 before the first update.
  a.SetGroundMode(0);
  a.Update(0.0f);
  Near(a.GetModelCentre(), mlVector3D(0, 0, 1));
  // The body moves 1 in a frame of length 0. Distance over time would divide by zero, so the
  // velocity is expected to be zero while the centre still follows to x 1.
  a.SetPosition(mlVector3D(1, 0, 0));
  a.Update(0.0f);
  Near(a.GetModelCentreVelocity(), mlVector3DZero);
  Near(a.GetModelCentre(), mlVector3D(1, 0, 1));
  a.SetPosition(mlVector3D(2, 0, 0));
  // From x 1 to x 2 in 0.5 is a velocity of 2, which also shows that the frame of length 0 stored
  // its centre.
  a.Update(0.5f);
  Near(a.GetModelCentreVelocity(), mlVector3D(2, 0, 0));
}

TEST_F(CommandActor, WithoutNodesTheModelCentreServesForEveryPoint) {
  // Only the centre node is given. The spine is 1 up, so an actor at x 5 has (5, 0, 1) for its
  // centre, and target, fire and sensor points fall back to that.
  TestActor& a = Make(0, -1, -1, -1);
  a.Initialise(mlVector3D(5, 0, 0), mlQuaternionIdentity, Grunt());
  a.SetGroundMode(0);
  a.Update(0.1f);
  mlVector3D target;
  ASSERT_TRUE(a.GetTargetPosition(0, target));
  Near(target, mlVector3D(5, 0, 1));
  Near(a.GetFirePosition(), mlVector3D(5, 0, 1));
  Near(a.GetSensorPosition(), mlVector3D(5, 0, 1));
  EXPECT_EQ(a.GetSensorOrientation().w, a.GetModelOrientation().w);

  // Node indexes the model does not have are none, like -1.
  const int count = a.GetAnimationActor()->GetNodeCount();
  // `count` is the first index past the end and 99 lies far beyond it; both must act as -1 does
  // and never be used to read a node.
  for (const int none : {-1, count, 99}) {
    SCOPED_TRACE(none);
    TestActor& bare = Make(none, none, none, none);
    EXPECT_EQ(bare.GetCentreNodeData(), nullptr);
    bare.Initialise(mlVector3D(5, 0, 0), mlQuaternionIdentity, Grunt());
    bare.SetGroundMode(0);
    bare.Update(0.1f);
    // Without a centre node the centre stays at zero even though the actor stands at x 5, and the
    // fire point that falls back to it is zero as well.
    Near(bare.GetModelCentre(), mlVector3DZero);
    Near(bare.GetFirePosition(), mlVector3DZero);
    bare.Uninitialise();
  }
}

TEST_F(CommandActor, TheNodesGiveTargetFireAndSensorWithTheirOffsets) {
  // The offsets go into the data before Make, since the actor is built from it. The target is then
  // the spine at (10, 0, 1) plus 0.25 up, while the sensor is the bare head node.
  data.m_targetOffset = mlVector3D(0, 0, 0.25f);
  data.m_fireNodeOffset = mlVector3D(1, 0.5f, 0);
  TestActor& a = Make(0, 0, 2, 1);
  a.Initialise(mlVector3D(10, 0, 0), mlQuaternionIdentity, Grunt());
  a.SetGroundMode(0);
  a.Update(0.1f);
  mlVector3D target;
  a.GetTargetPosition(0, target);
  Near(target, mlVector3D(10, 0, 1.25f));
  Near(a.GetSensorPosition(), mlVector3D(10, 0, 1.6f));
  // Forearm at (10.5, -0.3, 1.2); along its X (world X) 1, along X x Z (world -Y) 0.5.
  Near(a.GetFirePosition(), mlVector3D(11.5f, -0.8f, 1.2f));
}

TEST_F(CommandActor, AStaticFireOffsetTurnsToTheOpponentOnlyWhileMindful) {
  // The forearm is still given as the fire node below, but with a static offset set the fire point
  // no longer comes from it.
  data.m_staticFireOffset = mlVector3D(1, 0.5f, 2);
  TestActor& a = Make(0, -1, 2, -1);
  gmCreatureAI* grunt = Grunt();
  a.Initialise(mlVector3D(0, 0, 0), mlQuaternionIdentity, grunt);
  a.SetGroundMode(0);
  a.Update(0.1f);
  SCOPED_TRACE("not mindful: the position of construction stays");
  Near(a.GetFirePosition(), mlVector3DZero);
  grunt->GetKnowledgeModel()->SetAttentionLevel(2);
  // The opponent is 7 higher, yet the direction is taken flat: d is +Y with no climb, and the
  // height of 2 comes from the offset alone.
  grunt->GetKnowledgeModel()->SetOpponentPosition(mlVector3D(0, 10, 7));
  a.Update(0.1f);
  // d = +Y, s = d x Z = +X: p + d x 1 - s x 0.5 + Z x 2.
  Near(a.GetFirePosition(), mlVector3D(-0.5f, 1, 2));
  // Level 1 is not enough to count as mindful. Both the opponent and the actor are moved, so a
  // fire point worked out again would differ from the one kept.
  grunt->GetKnowledgeModel()->SetAttentionLevel(1);
  grunt->GetKnowledgeModel()->SetOpponentPosition(mlVector3D(10, 0, 0));
  a.SetPosition(mlVector3D(3, 3, 0));
  a.Update(0.1f);
  SCOPED_TRACE("the last frame's position is kept");
  Near(a.GetFirePosition(), mlVector3D(-0.5f, 1, 2));
}

TEST_F(CommandActor, DamageIsRecordedAndTakenUntilNoHealthIsLeft) {
  TestActor& a = Make(-1, -1, -1, -1);
  a.Initialise(mlVector3D(0, 0, 0), mlQuaternionIdentity, Grunt());
  a.SetHealth(30.0f);
  gmDamageDetails hit;
  hit.amount = 20.0f;
  // Unlike the base, this actor loses health as it records: 30 - 20 = 10, then 10 - 20 is held at
  // 0.
  a.TakeDamage(hit);
  a.TakeDamage(hit);
  EXPECT_EQ(a.GetHealth(), 0.0f);
  EXPECT_TRUE(a.IsHurt());
  EXPECT_FALSE(a.ValidTarget());
  // The third hit finds no health left and two records already kept, so the count stays at 2.
  a.TakeDamage(hit);
  EXPECT_EQ(a.GetNumDamageEvents(), 2);
  a.SetGroundMode(0);
  a.Update(0.1f);
  EXPECT_FALSE(a.IsHurt()) << "the update clears hurt";
}

TEST_F(CommandActor, OnARicketyBridgeItPushesHalfItsWeightEveryFrame) {
  // Declared before the bridge, so it is destroyed after it: the bridge needs the level's
  // collision for as long as it exists.
  tsLevelCollision::LevelCollision level(tsLevelCollision::Floor(), {"Floor"});
  // A bridge along x whose one plank's top lies at 2.25 (its box reaching 0.3 above the bridge's line).
  ts::RicketyBridgeFixture bridge(mlVector3D(-15.0f, 0.0f, 1.95f), mlVector3D(15.0f, 0.0f, 1.95f));
  ASSERT_NE(gmIncidentalObjectRicketyBridge::s_material, nullptr);
  TestActor& a = Make(0, -1, -1, -1);
  // Its body weighs what the soldiers' main material suggests (500).
  const plCollisionModelSphere ball(mlVector3D(0, 0, 1), 0.5f);
  a.GetHitLocationCollision()->ShareMainShape(&ball, gmCollisionMaterial::s_cmEnemyLightGrunt);
  // The actor starts 0.25 above the plank's top at 2.25. The first update brings it down, so after
  // the second the ground correction is zero.
  a.Initialise(mlVector3D(1, 0, 2.5f), mlQuaternionIdentity, Grunt());
  a.Update(0.1f);
  a.Update(0.1f);
  // One frame pushes 0.5 x 500 x 9.8 = 2450 downwards and the fixture adds the pushes up, so two
  // updates give -4900.
  EXPECT_NEAR(bridge.PushedForce().z, -2.0f * 0.5f * 500.0f * 9.8f, 0.5f)
      << "-(0.5 x 500 x 9.8) each frame, where it stands on the plank";
  EXPECT_NEAR(a.GetGroundCorrection(), 0.0f, 1e-4f);

  // x 20 is past the bridge's end at 15 but still over the floor, which reaches 50. Standing 0.5
  // up, the actor is corrected by -0.5 and the bridge's total must not change.
  a.SetPosition(mlVector3D(20, 0, 0.5f));
  const mlVector3D before = bridge.PushedForce();
  a.Update(0.1f);
  EXPECT_EQ(bridge.PushedForce().z, before.z) << "on the floor";
  EXPECT_NEAR(a.GetGroundCorrection(), -0.5f, 1e-4f) << "snapped down onto the floor";
}

TEST_F(CommandActor, AMissingCommandStopsTheProgramNamingIt) {
  // The expected message is a regular expression, so its brackets, star and full stop are escaped
  // to be matched as they are.
  EXPECT_EXIT(gmActorEvenSimpler::MissingCommandFatalError("Transform"), ::testing::ExitedWithCode(1),
              "\\[gmActorBase\\] Command Type Transform is not implemented by gmCreatureBase \\*\\.");
}

// Hands a creature a body, as the pools do.
class BodyGiver : public gmCreatureBase {
 public:
  // C++ lets a derived class name a protected member of its base this way. The pointer's type
  // belongs to gmCreatureBase, so it can be called on a creature that is not a BodyGiver.
  static void Give(gmCreatureBase* creature, gmActorBase* actor) { (creature->*(&BodyGiver::SetActor))(actor); }
};

TEST_F(CommandActor, InCinemaModeTheActorUpdatesOnlyWhileAliveAndSnapsToTheGroundInGroundModeOne) {
  tsLevelCollision::LevelCollision level(tsLevelCollision::Floor(), {"Floor"});
  gmCreatureAI* grunt = Grunt();
  // The grunt is not generated by the level, so it is forced in and resumed; the check on its
  // status guards the rest of the test.
  gmCreatureSystem::SpawnCreatureForced(grunt, nullptr, true);
  grunt->Resume();
  ASSERT_EQ(grunt->GetStatus(), gmCreatureBase::Status_Active);
  // The grunt's own body is remembered so that it can be given back at the end, when the test's
  // actor is taken away.
  gmActorBase* pooled = grunt->GetActor();
  TestActor& a = Make(0, -1, -1, -1);
  a.Initialise(mlVector3D(1, 2, 3), mlQuaternionIdentity, grunt);
  auto* command = new CountingCommand(&a);
  a.AddCommand(command);
  command->StartCommand();
  BodyGiver::Give(grunt, &a);
  gmCreatureSystem::SetCinemaMode(true);
  gmCreatureSystem::SetCinemaModeUpdateMask(0);

  // The same height of 3 is used for both modes: the first update leaves it alone and the second
  // brings it down towards the floor at 0.
  a.SetGroundMode(0);
  gmCreatureSystem::Update(0.1f);
  EXPECT_EQ(command->GetUpdateCount(), 1);
  EXPECT_FLOAT_EQ(a.GetPosition().z, 3.0f) << "ground mode 0 leaves the body in the air";
  a.SetGroundMode(1);
  gmCreatureSystem::Update(0.1f);
  EXPECT_EQ(command->GetUpdateCount(), 2);
  EXPECT_LT(a.GetPosition().z, 3.0f) << "ground mode 1 snaps it down";
  // Health and the dead flag are set together, as for a killed body; the command's count staying
  // at 2 shows that the update was skipped.
  a.SetHealth(0.0f);
  a.SetDead(true);
  gmCreatureSystem::Update(0.1f);
  EXPECT_EQ(command->GetUpdateCount(), 2) << "a dead body is not updated";

  gmCreatureSystem::SetCinemaMode(false);
  // The pooled body goes back before the test's actor is released, so the creature is never left
  // holding the wrong one when the fixture shuts down.
  BodyGiver::Give(grunt, pooled);
  a.Uninitialise();
}

// A body thrown about as a rag doll during a cut scene: its mixer keeps running, and only then.
TEST_F(CommandActor, InCinemaModeTheMixerRunsOnlyWhileTheRagdollPlays) {
  gxSceneNode sets;
  auto* set = new anAnimationSourceSet;
  // The set carries the name in the fixture's data and is in place before Make, so the actor
  // started from that data can find the "IDLE" and "ragdoll" sources by name.
  set->SetName("AnimSourceSet_Test");
  set->SetParent(&sets, gxSceneNode::kLastChild);
  set->AddAnimationSource(new an_test::TestSource("IDLE", 2.0f));
  set->AddAnimationSource(new an_test::TestSource("ragdoll", 1.0f));
  gmCreatureAI* grunt = Grunt();
  gmCreatureSystem::SpawnCreatureForced(grunt, nullptr, true);
  grunt->Resume();
  ASSERT_EQ(grunt->GetStatus(), gmCreatureBase::Status_Active);
  gmActorBase* pooled = grunt->GetActor();
  TestActor& a = Make(-1, -1, -1, -1);
  // Only "IDLE" is given to the mixer. The rag doll is switched on through its controller, so the
  // time read at index 0 is always that of the idle.
  const gmAnimData idle[] = {{"IDLE", anAnimationPlaybackType_Loop, 2}};
  auto* mixer = new gmAnimationMixer;
  // The mixer needs the actor's animation model, so it is started after Make and handed over
  // before Initialise. The actor owns it from then on, which is why nothing here deletes it.
  mixer->Startup(a.GetAnimationActor(), "Test", nullptr);
  mixer->SetupAnimations(idle, 1, nullptr);
  a.UseMixer(mixer);
  a.Initialise(mlVector3D(1, 2, 0), mlQuaternionIdentity, grunt);
  mixer->DoInitialise();
  mixer->StartAnim(0, c_defaultStartAnimDesc);
  anAnimationController* ragdoll = a.GetAnimationActor()->GetController(qorString("ragdoll"));
  ASSERT_NE(ragdoll, nullptr);
  BodyGiver::Give(grunt, &a);
  gmCreatureSystem::SetCinemaMode(true);
  gmCreatureSystem::SetCinemaModeUpdateMask(0);

  a.SetGroundMode(0);
  gmCreatureSystem::Update(0.1f);
  EXPECT_EQ(mixer->GetTime(0), 0.0f) << "standing, its mixer waits for the actor's own update";
  // Three updates of 0.1 leave the idle's time at 0, then 0.1, then 0.1 again: it moves only in
  // the frame in which the rag doll plays.
  ragdoll->SetPlaying(true);
  gmCreatureSystem::Update(0.1f);
  EXPECT_NEAR(mixer->GetTime(0), 0.1f, 1e-5f) << "as a rag doll it runs";
  ragdoll->SetPlaying(false);
  gmCreatureSystem::Update(0.1f);
  EXPECT_NEAR(mixer->GetTime(0), 0.1f, 1e-5f);

  gmCreatureSystem::SetCinemaMode(false);
  BodyGiver::Give(grunt, pooled);
  a.Uninitialise();
  // `sets` is a local that ends with this test, before TearDown runs. Destroying the actor here
  // ends it while the animation sources it uses still exist.
  actor.reset();
}

}  // namespace commandActorTest
