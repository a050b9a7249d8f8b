// The robot's effect hooks on the sample robot: the boost jump's flames at its feet (the nozzles) with the smoke
// under it, a landing's camera shake that stealth does not silence, the melee companions' swing trail from the
// blow's striking node and its impact, and footprints that stealth keeps.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionScene.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/effects/decals/GM_SnowFootstepAttachment.h"
#include "game/effects/decals/GM_SnowTreads2Attachment.h"
#include "game/effects/decals/GM_SnowTreadsAttachment.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/render/cameras/GM_ShakeScript.h"
#include "game/player/abilities/GM_GizmiteFactory.h"
#include "game/player/states/GM_MorphonActorStateHost.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/effects/GM_MorphonEffectHooks.h"
#include "game/player/effects/GM_MorphonEffectInstances.h"
#include "game/player/GM_MorphonGizmiteSlots.h"
#include "game/player/effects/GM_MorphonMeleeEffects.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/weapons/impacts/GM_DirtImpactAttachment.h"
#include "game/weapons/impacts/GM_MetalImpactAttachment.h"
#include "game/weapons/impacts/GM_RockImpactAttachment.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_RobotFigures.h"
#include "tests/support/TS_StripScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace morphonActorHooksTest {

// Each companion id is one bit of a 64-bit value. The 1 is widened before the shift because
// shifting a 32-bit int by 32 places or more is undefined. An id of 0 has no bit set and is what
// the fixture uses for an empty slot.
constexpr std::uint64_t kBoostJump = std::uint64_t{1} << 46;
constexpr std::uint64_t kMeleeEnhance = std::uint64_t{1} << 37;
constexpr std::uint64_t kMeleeWeapon = std::uint64_t{1} << 32;

// Compares each component with an absolute tolerance of 0.0001. A mismatch is reported at these
// lines and not at the caller's, so a caller that loops over cases needs a SCOPED_TRACE to tell
// them apart. The test carries on after a mismatch.
void ExpectNear(const mlVector3D& a, const mlVector3D& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The vector must not be zero: there is no guard, and the division would turn the result into NaN,
// which fails the comparisons it is used in.
mlVector3D Unit(const mlVector3D& v) {
  return v * (1.0f / v.Magnitude());
}

// The robot with companions attached before it starts, so that their effects are made.
class ActorHooks : public ::testing::Test {
 protected:
  // A test calls this itself, because the companions differ from test to test. GTEST_SKIP returns
  // from this function alone, so the test must look at started afterwards and return before it
  // touches the robot, which is still null then.
  void Start(const std::vector<std::pair<int, std::uint64_t>>& companions) {
    anAnimationManager::Startup(500, 50, 50);
    if (!figures.Load()) GTEST_SKIP() << "no source folder";
    started = true;
    gmGizmiteFactory::Startup();
    heliant = gmMetaGame::GetEpisodeData()->GetHeliantData();
    // The record belongs to the shared episode data, so a copy is kept and TearDown writes it
    // back. Without that the companions attached here would carry over into later tests.
    saved = *heliant;
    heliant->SetHeliant(0);
    // Empties every slot first, so that the robot has exactly the companions the test lists,
    // whatever the shared record held before.
    for (int slot = 0; slot < gmMorphonGizmiteSlots::c_slotCount; ++slot) heliant->AttachGizmite(slot, 0);
    for (const auto& [slot, id] : companions) heliant->AttachGizmite(slot, id);
    robot = std::make_unique<gmMorphonActor>(0);
    creature = std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3DZero, 0.0f, 1.0f);
    // The robot is given a plain pointer to the creature, which the fixture goes on owning. The
    // creature therefore has to outlive the robot.
    robot->Initialise(mlVector3D(2.0f, 3.0f, 0.0f), mlQuaternionIdentity, creature.get());
    gmCallRecord::SetRecord(&record);
  }
  void TearDown() override {
    // Comes before the check of started, so it runs on a skip as well: the record is a member of
    // the fixture and must not stay registered once the fixture is gone.
    gmCallRecord::SetRecord(nullptr);
    if (!started) return;
    // Takes things down in the reverse of their making: the robot is uninitialised and destroyed
    // while its creature still exists, and the figures are released before the animation manager
    // shuts down.
    if (robot != nullptr) robot->Uninitialise();
    robot.reset();
    creature.reset();
    *heliant = saved;
    gmGizmiteFactory::Shutdown();
    figures.Release();
    anAnimationManager::Shutdown();
  }
  gmMorphonActorStateHost& Host() { return static_cast<gmMorphonActorStateHost&>(gmMorphonStateHost::Of(Data())); }
  gmMorphonData& Data() { return robot->GetMorphonData(); }
  gmMorphonEffectInstances& Effects() { return robot->GetEffectInstances(); }
  // A missing node is reported by name but does not stop the test, so a position returned after
  // such a failure means nothing.
  mlVector3D NodePosition(const char* name) {
    mlVector3D at;
    EXPECT_TRUE(Host().NodeWorldPosition(name, at)) << name;
    return at;
  }

  bool started = false;
  ts::RobotFigures figures;
  gxSceneNode scene;
  gmMetaGameHeliantData* heliant = nullptr;
  gmMetaGameHeliantData saved;
  std::unique_ptr<gmMorphonCreature> creature;
  // Declared after the creature so that, members being destroyed in reverse order, the robot goes
  // first even without TearDown's resets.
  std::unique_ptr<gmMorphonActor> robot;
  std::vector<std::string> record;
};

TEST_F(ActorHooks, TheBoostJumpsFlamesBurnAtTheFeetAndFadeWithTheJump) {
  Start({{2, kBoostJump}});
  if (!started) return;
  ASSERT_TRUE(Host().HasBoostJump());
  ASSERT_NE(Effects().GetBoost(0), nullptr);
  Host().HookBoostJump("BoostJumpStartAt", 0.0f);
  ExpectNear(Effects().GetBoostBlock(0).position, NodePosition("LFoot"));
  ExpectNear(Effects().GetBoostBlock(1).position, NodePosition("RFoot"));
  // Guards the two checks above: if both names led to the same point, they would still pass with
  // the flames on top of each other.
  EXPECT_GT((NodePosition("LFoot") - NodePosition("RFoot")).Magnitude(), 0.1f) << "two nozzles, apart";
  EXPECT_FLOAT_EQ(Effects().GetBoostBlock(0).power, 1.0f);
  EXPECT_TRUE(Effects().GetBoost(0)->IsStarted() && Effects().GetBoost(1)->IsStarted());
  // No ground under it: the smoke starts where the robot stands.
  ExpectNear(Effects().GetBoostSmokeBlock().position, robot->GetPosition());
  EXPECT_TRUE(Effects().GetBoostSmoke()->IsStarted());
  // The second argument is how far the jump has come, and the power is what remains of 1: 0 at the
  // start gave 1.0, and 0.75 here gives 1 - 0.75 = 0.25.
  Host().HookBoostJump("BoostJumpingAt", 0.75f);
  EXPECT_FLOAT_EQ(Effects().GetBoostBlock(1).power, 0.25f);
  Host().HookBoostJump("BoostJumpStopAt", 0.0f);
  EXPECT_FALSE(Effects().GetBoost(0)->IsStarted());
}

TEST_F(ActorHooks, OnlyTheBoostJumpInSlotTwoCounts) {
  // The same companion as in the flames test, one slot lower, so the slot alone makes the
  // difference.
  Start({{1, kBoostJump}});
  if (!started) return;
  EXPECT_FALSE(Host().HasBoostJump());
}

TEST_F(ActorHooks, ALandingShakesTheViewEvenWhenStealthSilencesIt) {
  Start({});
  if (!started) return;
  ASSERT_TRUE(creature->IsPlayerControlled());
  tsRecordingDevice device;
  device.displayModeInfo.width = 640;
  device.displayModeInfo.height = 448;
  gxScene viewScene;
  gmViewManager views;
  views.CreateView(1, &viewScene);
  const gmShakeScript* shake = gmShakeScript::GetViewShakeScript(0);
  ASSERT_NE(shake, nullptr);
  // The script has to start empty, or the count of 1 after the landing would not show that the
  // hook added the record.
  ASSERT_EQ(shake->GetRecordCount(), 0);
  Host().Hook("JumpLandAt");
  // (The stealth test itself is the hooks' own; the shake comes before it.)
  ASSERT_EQ(shake->GetRecordCount(), 1);
  EXPECT_FLOAT_EQ(shake->GetRecord(0).amplitude.z, gmMorphonActorStateHost::c_landingShake);
  EXPECT_FLOAT_EQ(shake->GetRecord(0).amplitude.x, 0.0f);
  // Runs after the landing on purpose: the count must stay at 1 and the landing's record must be
  // left as it was.
  Host().HookAt("FootDownAt", robot->GetPosition());
  EXPECT_EQ(shake->GetRecordCount(), 1) << "a footstep does not shake";
  EXPECT_FLOAT_EQ(shake->GetRecord(0).amplitude.z, gmMorphonActorStateHost::c_landingShake);
}

// The robot's steps on a small world: rock up to x = 2 and snow beyond it (flat, 0 < y < 6), and a snow slope
// rising half a unit per unit along y (6 < y < 10). The footprint goes where the ground is 0.3 ahead of the
// foot along the robot's facing, lifted off it along its normal; smaller while the creature holds its input.
TEST_F(ActorHooks, AStepLeavesItsFootprintWhereTheSnowIsAheadOfTheFootAtTheCreaturesSize) {
  Start({});
  if (!started) return;
  ASSERT_NE(robot, nullptr);
  ts::LoadStripScene({ts::FlatStrip(0.0f, 0.0f, 2.0f, 6.0f, 0.0f, "Rock"), ts::FlatStrip(2.0f, 0.0f, 6.0f, 6.0f, 0.0f, "Snow"),
                      ts::Quad({0, 6, 0}, {0, 10, 2}, {6, 6, 0}, {6, 10, 2}, "SnowSlope")},
                     {"Rock", "Snow", "SnowSlope"});
  // The hooks tell the ground by these bits, so they are set on the loaded scene's materials
  // before any step. The slope carries snow and dirt together, which shows that snow counts when
  // it is not the only bit.
  plCollisionScene::FindSceneMaterial("Rock")->surfaceType = gmMorphonEffectHooks::c_rock;
  plCollisionScene::FindSceneMaterial("Snow")->surfaceType = gmMorphonEffectHooks::c_snow;
  plCollisionScene::FindSceneMaterial("SnowSlope")->surfaceType = gmMorphonEffectHooks::c_snow | gmMorphonEffectHooks::c_dirt;
  const int episode = gmMetaGame::GetEpisodeData()->GetEpisode();
  gmMetaGame::GetEpisodeData()->SetEpisode(4);  // a snow episode's level
  auto archive = std::make_unique<gmScheduledObjectArchive>();
  // The lookup goes through GetInstance, so the archive made just above must be alive and be the
  // current one. The pointer belongs to the archive and is dead after archive.reset() below.
  auto* snow = static_cast<gmSnowFootstepAttachment*>(
      gmScheduledObjectArchive::GetInstance()->FindFirstObject(&gmSnowFootstepAttachment::CreationMethod));
  ASSERT_NE(snow, nullptr);

  // The cosine and sine of 45 degrees. With the scalar part first, (quarter, 0, 0, quarter) is a
  // 90 degree turn about z, which takes the facing from +x to +y, up the slope. The (0, 0, 0, 1)
  // used in the cases is a half turn, facing -x.
  const float quarter = 0.70710678f;
  const mlVector3D up(0.0f, 0.0f, 1.0f);
  // The slope is z = (y - 6) / 2, so its normal runs along (0, -0.5, 1), or (0, -1, 2) before
  // normalising, which gives about (0, -0.447, 0.894).
  mlVector3D slope(0.0f, -1.0f, 2.0f);
  slope.Normalise();
  struct Case {
    const char* name;
    mlVector3D foot;
    mlQuaternion facing;
    // Passed to SetInputHold. Both 1 and 2 must give the smaller print, 0.55 against 0.75 at 0.
    int hold;
    bool placed;
    mlVector3D ground;  // under the probe point
    mlVector3D normal;
    float size;
  };
  // The ground under the probe decides, not the ground under the foot. From x = 1.8 facing +x the
  // probe is at 2.1, past the seam at 2, so a foot on rock leaves a print; from 2.2 facing -x it
  // is at 1.9, so a foot on snow leaves none. On the slope, y = 7 + 0.3 = 7.3 gives z = 1.3 / 2 =
  // 0.65.
  const Case cases[] = {
      {"flat snow", {3.0f, 3.0f, 0.0f}, mlQuaternionIdentity, 0, true, {3.3f, 3.0f, 0.0f}, up, 0.75f},
      {"flat snow, the input held", {3.0f, 3.0f, 0.0f}, mlQuaternionIdentity, 1, true, {3.3f, 3.0f, 0.0f}, up, 0.55f},
      {"foot on rock, snow ahead over the seam", {1.8f, 1.0f, 0.0f}, mlQuaternionIdentity, 0, true, {2.1f, 1.0f, 0.0f},
       up, 0.75f},
      {"foot on snow, rock ahead over the seam", {2.2f, 1.0f, 0.0f}, mlQuaternion(0.0f, 0.0f, 0.0f, 1.0f), 0, false,
       {}, up, 0.0f},
      {"up the slope, held", {4.0f, 7.0f, 0.5f}, mlQuaternion(quarter, 0.0f, 0.0f, quarter), 2, true, {4.0f, 7.3f, 0.65f},
       slope, 0.55f},
      {"off the world", {20.0f, 20.0f, 0.0f}, mlQuaternionIdentity, 0, false, {}, up, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one attachment and its prints add up, so each case is measured against the
    // count before its own step.
    const int before = snow->GetUsedCount();
    robot->SetOrientation(c.facing);
    creature->SetInputHold(c.hold);
    Host().HookAt("FootDownAt", c.foot);
    // Has to stop the test on a mismatch: without a new print the last index would lead to an
    // earlier case's decal.
    ASSERT_EQ(snow->GetUsedCount(), before + (c.placed ? 1 : 0));
    if (!c.placed) continue;
    const gmOrientedDecalSet::Decal& mark = snow->GetDecals()[snow->GetLastIndex()];
    // The lift follows the normal and not z. On the slope it moves the print from (4, 7.3, 0.65)
    // to about (4, 7.278, 0.695).
    const mlVector3D expected = c.ground + c.normal * 0.05f;
    EXPECT_NEAR(mark.position.x, expected.x, 0.005f);
    EXPECT_NEAR(mark.position.y, expected.y, 0.005f);
    EXPECT_NEAR(mark.position.z, expected.z, 0.005f);
    // The order of the axes matters: first cross second points out of the ground, and swapping
    // them would turn the normal downwards and fail the z check.
    const mlVector3D normal = Unit(mlVectorCross(mark.firstAxis, mark.secondAxis));
    EXPECT_NEAR(normal.y, c.normal.y, 0.002f);
    EXPECT_NEAR(normal.z, c.normal.z, 0.002f);
    // The print runs along the robot's facing laid into the ground, and reaches the size either side.
    const mlVector3D facing = c.facing.TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    // Between two vectors * is the dot product. Taking away the facing's share along the normal
    // leaves its part in the ground: on the slope (0, 1, 0) becomes (0, 0.8, 0.4). Two unit
    // vectors with a dot product of 1 point the same way, so a print laid backwards would give -1.
    EXPECT_NEAR(Unit(mark.secondAxis) * Unit(facing - normal * (facing * normal)), 1.0f, 0.002f);
    EXPECT_NEAR(mark.firstAxis.Magnitude(), c.size, 1e-5f);
    EXPECT_NEAR(mark.secondAxis.Magnitude(), c.size, 1e-5f);
  }
  creature->SetInputHold(0);
  // The fixture's TearDown knows nothing of the archive, the episode or the collision scene, so
  // the test puts them back itself.
  archive.reset();
  gmMetaGame::GetEpisodeData()->SetEpisode(episode);
  plCollisionScene::Shutdown();
}

// The sample robot's tuning has no blows: the test gives it two, the right hand's and the left hand's.
class MeleeHooks : public ActorHooks {
 protected:
  void SetUp() override {
    // Writes through the const to the static data every test shares, for character 0, the one
    // Start builds. This is why the blows are saved here and restored in TearDown.
    tuning = const_cast<gmMetaGameHeliantStaticData*>(gmMetaGame::GetStaticData()->GetHeliantStaticData(0));
    ASSERT_NE(tuning, nullptr);
    savedHits = tuning->m_meleeHits;
    gmMetaGameHeliantStaticData::MeleeHit right, left;
    right.nodeName = qorString("RHand");
    left.nodeName = qorString("LHand");
    for (gmMetaGameHeliantStaticData::MeleeHit* hit : {&right, &left}) {
      hit->endTime = 1.0f;
      hit->collisionStartTime = 0.2f;
      hit->collisionStopTime = 0.4f;
    }
    // The order counts: the robot's first blow is index 0, the right hand, and the trail test
    // checks its node.
    tuning->m_meleeHits = {right, left};
  }
  void TearDown() override {
    // The robot goes first, so the list of blows is not replaced while a robot that uses it is
    // alive.
    ActorHooks::TearDown();
    // TearDown also runs when the assertion in SetUp has failed, and the tuning is null then.
    if (tuning != nullptr) tuning->m_meleeHits = savedHits;
  }
  gmMetaGameHeliantStaticData* tuning = nullptr;
  std::vector<gmMetaGameHeliantStaticData::MeleeHit> savedHits;
};

TEST_F(MeleeHooks, AMeleeCompanionsSwingTrailRunsFromTheBlowsStrikingNode) {
  struct Case {
    const char* name;
    std::uint64_t id;
    int type;  // -1: no trail
  };
  const Case cases[] = {{"melee enhance", kMeleeEnhance, 0}, {"melee weapon", kMeleeWeapon, 1}, {"none", 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds a new robot, since the companion has to be attached before the robot is
    // made. An id of 0 becomes an empty list.
    Start(c.id != 0 ? std::vector<std::pair<int, std::uint64_t>>{{0, c.id}}
                    : std::vector<std::pair<int, std::uint64_t>>{});
    if (!started) return;
    EXPECT_EQ(Host().MeleeEffectType(), c.type);
    EXPECT_EQ(Host().CurrentMeleeHit(), -1) << "outside the melee state";
    robot->SetState(gmMorphonActor::State_Melee);
    ASSERT_EQ(robot->GetCurrentStateIndex(), gmMorphonActor::State_Melee);
    ASSERT_EQ(Host().CurrentMeleeHit(), 0);
    // The position handed over is the robot's own, while the checks below want the trail at the
    // hand's node: the hook has to take the place from the blow and not from its argument.
    Host().HookAt("MeleeSwingAt", robot->GetPosition());
    Host().HookMeleeImpactAt(mlVector3D(1.0f, 1.0f, 1.0f), mlVector3D(0.0f, 0.0f, -1.0f), true);
    if (c.type < 0) {
      // Both hooks have been called by now, so this shows that without a melee companion neither
      // of them makes a record.
      EXPECT_EQ(Effects().GetMeleeCount(), 0);
    } else {
      const auto& hits = tuning->m_meleeHits;
      gmMorphonMeleeEffects* record0 = Effects().GetMelee(0);
      ASSERT_NE(record0, nullptr);
      anAnimationActor* model = Data().model;
      anAnimationActorNodeData* node = model->GetNodeData(hits[0].nodeName);
      ASSERT_NE(node, nullptr);
      ExpectNear(record0->swingBlock.position, model->GetWorldSpacePosition(node));
      ASSERT_NE(node->parent, nullptr);
      // The trail swings about the parent of the striking node, so that node must have one.
      ExpectNear(record0->swingBlock.centerPosition, model->GetWorldSpacePosition(node->parent));
      EXPECT_EQ(record0->swingBlock.type, c.type);
      EXPECT_TRUE(record0->swing->IsStarted());
      ExpectNear(record0->impactBlock.position, mlVector3D(1.0f, 1.0f, 1.0f));
      // The impact effect faces against the direction handed in: (0, 0, -1) comes back as (0, 0,
      // 1).
      ExpectNear(record0->impactBlock.direction, mlVector3D(0.0f, 0.0f, 1.0f));
      EXPECT_TRUE(record0->impact->IsStarted());
    }
    robot->SetState(gmMorphonActor::State_Idle);
    ActorHooks::TearDown();
    // The fixture's own TearDown still runs after the last case. With started cleared it returns
    // early and does not shut the factory and the animation manager down a second time.
    started = false;
  }
}

TEST(Footprints, SnowGroundTakesAWhiteFootprintLiftedOffItAndOtherGroundNone) {
  struct Case {
    const char* name;
    unsigned int bits;
    bool held;
    bool placed;
    float size;
  };
  const Case cases[] = {
      {"snow", gmMorphonEffectHooks::c_snow, false, true, 0.75f},
      {"snow over dirt, input held", gmMorphonEffectHooks::c_snow | gmMorphonEffectHooks::c_dirt, true, true, 0.55f},
      {"rock", gmMorphonEffectHooks::c_rock, false, false, 0.0f},
      {"nothing", 0, false, false, 0.0f},
  };
  const mlVector3D ground(4.0f, 5.0f, 1.0f);
  // Already of unit length (0.36 + 0.64 = 1), so the lifted print is expected at (4, 5.03, 1.04).
  // Forward has 0.6 along it, which leaves (0, 0.64, -0.48) in the ground, or (0, 0.8, -0.6) as a
  // unit vector.
  const mlVector3D normal(0.0f, 0.6f, 0.8f);
  const mlVector3D forward(0.0f, 1.0f, 0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new attachment for each case, so the count is 0 or 1 and the print is at index 0.
    gmSnowFootstepAttachment snow;
    EXPECT_EQ(gmMorphonEffectHooks::LayFootprint(snow, ground, normal, c.bits, forward, c.held), c.placed);
    ASSERT_EQ(snow.GetUsedCount(), c.placed ? 1 : 0);
    if (!c.placed) continue;
    const gmOrientedDecalSet::Decal& mark = snow.GetDecals()[0];
    ExpectNear(mark.position, ground + normal * 0.05f);
    ExpectNear(Unit(mlVectorCross(mark.firstAxis, mark.secondAxis)), normal);
    ExpectNear(Unit(mark.secondAxis), Unit(forward - normal * (forward * normal)));
    EXPECT_NEAR(mark.firstAxis.Magnitude(), c.size, 1e-5f);
    EXPECT_EQ(mark.colour, 0xFFFFFFFFu);
  }
}

TEST(Footprints, TheLevelsAttachmentIsBegunOnTheFirstStepAndBareGroundTakesNone) {
  // No attachment in the level: nothing to lay into, and no fault.
  gmPlaceFootprintDecal(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f), nullptr);
  static const gmScheduledObjectDistributionEntry rows[] = {
      {&gmSnowFootstepAttachment::CreationMethod, 1, nullptr, nullptr, nullptr}};
  auto archive = std::make_unique<gmScheduledObjectArchive>(rows, 1);
  gmScheduledObject* object = archive->FindFirstObject(&gmSnowFootstepAttachment::CreationMethod);
  ASSERT_NE(object, nullptr);
  // The object must be at rest before the step, or finding it running afterwards would not show
  // that the step began it.
  EXPECT_EQ(object->GetState(), gmScheduledObject::c_stateStopped);
  // Stealth silences the step, not the footprint's placing; the ground here is no snow (there is none).
  gmMorphonEffectHooks hooks;
  gmMorphonData data;
  hooks.FootDown(data, mlVector3D(0.0f, 0.0f, 0.0f), false, true, mlVector3D(1.0f, 0.0f, 0.0f));
  // Beginning the attachment and laying a print are separate: the step sets it running although
  // the ground gives it nothing to lay, so the count below stays 0.
  EXPECT_EQ(object->GetState(), gmScheduledObject::c_stateRunning);
  EXPECT_EQ(static_cast<gmSnowFootstepAttachment*>(object)->GetUsedCount(), 0);
}

}  // namespace morphonActorHooksTest
