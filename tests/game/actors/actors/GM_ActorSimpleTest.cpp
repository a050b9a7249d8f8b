/*
 * Checks what actor bodies do once a creature owns them: the effect shown for speed, stealth and
 * electric hits, the ground helper's height, the alert state, transforms, data shared by a type
 * and a soldier's idle animation. Most cases make a local actor, start it up and then hand it to a
 * Soldier, which initialises it on construction and uninitialises it on destruction. The fixture
 * starts the animation manager before each case and shuts it down after. Type data from
 * StaticStartup is static and outlives a case, so the cases that build it also free it.
 */
#include "game/actors/actors/GM_ActorSimple.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "game/actors/actors/GM_ActorTurretHulloxGuns.h"
#include "game/actors/actors/GM_ActorBossGaleth.h"
#include "game/enemies/soldiers/GM_ActorJetSniper.h"
#include "game/actors/actors/GM_ActorSuspended.h"
#include "game/actors/animation/GM_CreatureMotion.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/flow/models/GM_ManagedNodeType.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "graphics/scene/GX_Scene.h"
#include "tests/support/TS_GraphicsLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An AI creature of a type, with the given actor as its body, moving at a velocity.
class Soldier : public gmCreatureAI {
 public:
  // The actor is held by reference and not owned, so it must be declared before the Soldier and
  // outlive it. Startup comes before this too, as Initialise runs here.
  Soldier(std::uint64_t type, gmActorBase& actor) : gmCreatureAI(nullptr, type, "gmActorTurretHulloxGuns"), m_actor(actor) {
    actor.Initialise(mlVector3DZero, mlQuaternionIdentity, this);
    SetActor(&actor);
  }
  // A case may already have uninitialised the body itself, as the height and alert case does, so
  // this can be the second Uninitialise on one actor.
  ~Soldier() override {
    m_actor.Uninitialise();
    SetActor(nullptr);
  }
  // Gives the motion two positions one second apart, so the distance covered equals the velocity:
  // from the origin to (0, 10, 0) in 1 s is 10 units a second. The first update only sets the
  // starting point. The actor is left standing at the velocity's coordinates, not at the origin.
  void Move(const mlVector3D& velocity) {
    GetActor()->SetPosition(mlVector3DZero);
    GetMotion()->Update(this, 1.0f);
    GetActor()->SetPosition(velocity);
    GetMotion()->Update(this, 1.0f);
  }

 private:
  gmActorBase& m_actor;
};

class ActorSimple : public ::testing::Test {
 protected:
  void SetUp() override { anAnimationManager::Startup(500, 50, 50); }
  void TearDown() override {
    // The record points at a vector local to a case, so it is dropped here in case that case ended
    // before clearing it.
    gmCallRecord::SetRecord(nullptr);
    anAnimationManager::Shutdown();
  }
};

TEST_F(ActorSimple, AJetSnipersBlurStartsAtTenUnitsASecondAndItsStealthSuitWins) {
  struct Case {
    float speed;
    bool stealth;
    int effect;
  };
  // 9.9 and 10.0 lie either side of the threshold, which itself counts as fast enough. The last
  // row is three times over it, yet the suit's effect 1 still replaces the blur's 5.
  for (const Case& k : {Case{9.9f, false, 0}, Case{10.0f, false, 5}, Case{0.0f, true, 1}, Case{30.0f, true, 1}}) {
    gmActorJetSniper actor;
    actor.Startup();
    Soldier sniper(0x40000, actor);
    sniper.EquipStealthSuit(new gmStealthSuit(&sniper));
    sniper.GetStealthSuit()->SetActive(k.stealth);
    sniper.Move(mlVector3D(0.0f, k.speed, 0.0f));
    // Move has to come first, since this update picks the effect from the motion and the suit.
    actor.Update(0.02f);
    EXPECT_EQ(actor.GetEffectSwitcher()->GetEffect(), k.effect) << k.speed << (k.stealth ? " in stealth" : "");
    // The motion vector follows the speed whatever effect is chosen: 9.9 with no effect, and 30 in
    // stealth.
    EXPECT_EQ(actor.GetEffectSwitcher()->GetMotionVector().y, k.speed);
  }
  gmActorTurretHulloxGuns grunt;
  grunt.Startup();
  Soldier heavy(0x1000, grunt);
  heavy.Move(mlVector3D(0.0f, 30.0f, 0.0f));
  grunt.Update(0.02f);
  EXPECT_EQ(grunt.GetEffectSwitcher()->GetEffect(), 0) << "only the jet sniper blurs";
}

TEST_F(ActorSimple, AnElectricHitRestartsTheInterestCountdownAndTheWeaponsFlashDecides) {
  struct Case {
    int hitType;
    int weaponType;
    int effect;
    float countdown;
  };
  // The two results are independent. Hit type 1024 sets the countdown to 20 whatever the weapon,
  // while weapon 16 brings effect 4 with an ordinary hit and no countdown. Without a weapon (-1)
  // the electric hit falls back to effect 15, and weapon 13 has no flash at all.
  for (const Case& k : {Case{1024, 9, 4, 20.0f}, Case{1024, -1, 15, 20.0f}, Case{1, 16, 4, 0.0f},
                        Case{1, 13, 0, 0.0f}}) {
    gmActorTurretHulloxGuns actor;
    actor.Startup();
    Soldier soldier(0x1000, actor);
    gmDamageDetails damage;
    damage.hitType = k.hitType;
    damage.weaponType = k.weaponType;
    damage.amount = 1.0f;
    actor.TakeDamage(damage);
    EXPECT_EQ(actor.GetEffectSwitcher()->GetEffect(), k.effect) << k.hitType << "/" << k.weaponType;
    EXPECT_EQ(soldier.GetKnowledgeModel()->GetEnemyInterestCountdown(), k.countdown);
    // Every row must cost the same health: the hit and weapon types change the effect and the
    // countdown, not the loss.
    EXPECT_EQ(actor.GetHealth(), 99.0f);
  }
}

TEST_F(ActorSimple, InitialisingTakesTheApproximateHeightAndResetsTheAlert) {
  gmActorTurretHulloxGuns actor;
  actor.Startup();
  // With no creature attached there is nobody to ask, so the answer must be false rather than a
  // read through null.
  EXPECT_FALSE(actor.IsAlert()) << "never initialised";
  EXPECT_EQ(actor.GetAICreature(), nullptr);
  {
    Soldier soldier(0x1000, actor);
    EXPECT_EQ(actor.GetApproxHeight(), 5.0f) << "no \"ApproxHeight\"";
    // The ground helper probes from that height and snaps the body down from at most twice it.
    ASSERT_NE(actor.GetHeightMapHelper(), nullptr);
    EXPECT_EQ(actor.GetHeightMapHelper()->GetProbeOffset(), 5.0f);
    EXPECT_EQ(actor.GetHeightMapHelper()->GetNormaliseThreshold(), 10.0f);
    EXPECT_EQ(actor.GetAICreature(), &soldier);
    // The alert lives on the creature: the actor reads it from there, and SetAlert on the actor
    // writes it back, as the next lines show in both directions.
    soldier.SetAlert(true);
    EXPECT_TRUE(actor.IsAlert());
    actor.SetAlert(false);
    EXPECT_FALSE(soldier.IsAlert());
    // Raised again so that a stray reset would show: if the other actor's Initialise reached this
    // creature, the last check would find it false.
    soldier.SetAlert(true);
    actor.Uninitialise();
    gmActorTurretHulloxGuns other;
    other.Startup();
    Soldier next(0x1000, other);
    EXPECT_TRUE(soldier.IsAlert()) << "another actor's initialise leaves this creature alone";
  }
  // The flag must survive Uninitialise, which has run by now. The mask lets other bits be set as
  // well.
  EXPECT_EQ(actor.GetFlags() & gmActorSimple::c_flagUpdateEffect, gmActorSimple::c_flagUpdateEffect);
}

TEST_F(ActorSimple, OnlyTheShapeChangingBossesTransform) {
  gmActorTurretHulloxGuns grunt;
  // The exit happens in a child process, so this grunt is unchanged afterwards and can be used
  // again below. The pattern is matched against the error output, hence the escaped asterisks and
  // dot.
  EXPECT_EXIT(grunt.StartTransformToRobot(false), ::testing::ExitedWithCode(1),
              "Command Type Transform is not implemented by gmCreatureBase \\*\\.");
  EXPECT_EXIT(grunt.StartTransformToVehicle(true), ::testing::ExitedWithCode(1), "Command Type Transform");
  EXPECT_FALSE(grunt.IsTransformActive());
  std::vector<std::string> record;
  gmCallRecord::SetRecord(&record);
  gmActorBossGaleth galeth;
  galeth.StartTransformToVehicle(false);
  // Detached before the comparison, so nothing more is written to the local vector and no pointer
  // to it remains.
  gmCallRecord::SetRecord(nullptr);
  EXPECT_EQ(record, std::vector<std::string>{"gmActorBossGaleth::StartTransformToVehicle"});
}

TEST_F(ActorSimple, TypedActorsShareTheirTypesDataAndFreeItAtShutdown) {
  gmActorTurretHulloxGuns::StaticStartup();
  const gmActorTypeStaticData* data = gmActorTurretHulloxGuns::GetStaticDataOfType();
  ASSERT_NE(data, nullptr);
  gmActorTurretHulloxGuns::StaticStartup();
  EXPECT_EQ(gmActorTurretHulloxGuns::GetStaticDataOfType(), data) << "built once";
  {
    // The inner scope destroys the actor before StaticShutdown frees the data it points to.
    gmActorTurretHulloxGuns actor;
    EXPECT_EQ(actor.GetTypeStaticData(), data);
    actor.Startup();
    ASSERT_NE(actor.GetAnimationActor(), nullptr) << "a bare node keeps the place";
    EXPECT_EQ(actor.GetAnimationActor()->GetControllerCount(), 0) << "no \"AnimProto_Grunt\" loaded";
    EXPECT_EQ(actor.GetMixer(), nullptr);
    // The idle command exists even without a mixer, so an actor whose figure is missing still has
    // something to run.
    EXPECT_NE(actor.GetIdleCommand(), nullptr);
  }
  gmActorTurretHulloxGuns::StaticShutdown();
  EXPECT_EQ(gmActorTurretHulloxGuns::GetStaticDataOfType(), nullptr);
}

TEST_F(ActorSimple, APlaceholderHangsUnderTheNonRenderingPartitionWhileInitialised) {
  ts::GraphicsLibrary graphics;
  auto scene = std::make_unique<gxScene>();
  auto tree = std::make_unique<gmSceneTreeManager>(scene.get(), true, false);
  gmActorSuspended placeholder;
  EXPECT_TRUE(placeholder.IsSuspendedActor());
  // Startup has not been called: the placeholder has its node from construction.
  ASSERT_NE(placeholder.GetAnimationActor(), nullptr);
  EXPECT_EQ(placeholder.GetAnimationActor()->GetControllerCount(), 0);
  gmCreatureBase creature(nullptr, 0x1000);
  placeholder.Initialise(mlVector3D(1.0f, 2.0f, 3.0f), mlQuaternionIdentity, &creature);
  EXPECT_EQ(placeholder.GetAnimationActor()->GetParent(), tree->GetPartition(gmManagedNodeType_NonRendering));
  ASSERT_NE(placeholder.GetAnimationActor()->GetLocalToParentTransform(), nullptr);
  EXPECT_EQ(placeholder.GetAnimationActor()->GetLocalToParentTransform()->GetTranslation().z, 3.0f);
  placeholder.Uninitialise();
  EXPECT_EQ(placeholder.GetAnimationActor()->GetParent(), nullptr);
  // The tree was given the scene's raw pointer, so it goes first.
  tree.reset();
  scene.reset();
}

}  // namespace

#include "animation/AN_AnimationActorNodeData.h"
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/enemies/soldiers/GM_ActorLightGrunt.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "graphics/scene/GX_SceneManager.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_TempDataRoot.h"

namespace {

// The disc's light soldier ("Anim/LightGrunt", its own figure), loaded as the level loads it: the typed actor
// gets its body and, placed, breathes on its first idle ("NEUTRAL", a 2 s cycle that bows the spine and so the
// head forward at 1 s and back at 2 s).
TEST_F(ActorSimple, ALightSoldierOfTheDiscBreathesWhileIdle) {
  const ts::SampleFigure figure("LightGrunt");
  // Without the source folder the case is skipped, not failed; a figure that is found but has an
  // error does fail on the next line.
  if (!figure.Found()) GTEST_SKIP() << "no source folder";
  ASSERT_EQ(figure.error, "");
  ts::GraphicsLibrary graphics;
  tsTempDataRoot root;
  root.Write("Anim/LightGrunt.gbin", figure.Write(true));
  std::unique_ptr<gxSceneNode> soldierScene(gxSceneManager::LoadSceneNode("Anim/LightGrunt", gxSceneFileFormat_Binary));
  ASSERT_NE(soldierScene, nullptr);
  // The animation manager makes the soldier's models through the level's model archive.
  gmModelArchive archive;
  // Called once the figure is loaded and the archive exists, so that the type finds its prototype,
  // unlike the bare node of the shared data case.
  gmActorLightGrunt::StaticStartup();
  {
    gmActorLightGrunt actor;
    actor.Startup();
    ASSERT_NE(actor.GetAnimationActor(), nullptr);
    gmAnimationMixer* mixer = actor.GetMixer();
    ASSERT_NE(mixer, nullptr);
    for (int i = 0; i < gmActorLightGrunt::Anim_Count; ++i) EXPECT_TRUE(mixer->AnimExists(i)) << i;
    EXPECT_EQ(mixer->GetLength(gmActorLightGrunt::Anim_Neutral), 2.0f);

    // Making the soldier initialises the actor, and that alone starts the neutral idle.
    Soldier soldier(0x400, actor);
    EXPECT_TRUE(mixer->IsPlaying(gmActorLightGrunt::Anim_Neutral));
    EXPECT_EQ(actor.GetActiveCommand(), actor.GetIdleCommand());
    anAnimationActor* body = actor.GetAnimationActor();
    const anAnimationActorNodeData* head = body->GetNodeData(qorString("Head"));
    ASSERT_NE(head, nullptr);
    // A step of no time poses the body at the start of the cycle without advancing it, which gives
    // the reference position.
    actor.Update(0.0f);
    const mlVector3D rest = body->GetActorSpacePosition(head);
    actor.Update(1.0f);  // the full breath
    EXPECT_NEAR(mixer->GetTime(gmActorLightGrunt::Anim_Neutral), 1.0f, 1e-4f);
    const mlVector3D bowed = body->GetActorSpacePosition(head);
    EXPECT_GT((bowed - rest).Magnitude(), 0.02f) << "the head moves with the breath";
    // 1 s and 1 s make the full 2 s cycle, so the head must return to where it was at time 0.
    actor.Update(1.0f);  // breathed out again
    EXPECT_NEAR((body->GetActorSpacePosition(head) - rest).Magnitude(), 0.0f, 1e-3f);
  }
  gmActorLightGrunt::StaticShutdown();
}

}  // namespace
