// The heavy soldier's body on bodies of a running creature system (bodies without the figure: no chest to turn,
// no missile volley), its update driven by hand: a full burst of four ready at the first update, its shots'
// timing and its recovery; the laser only between 17 and 160; shots only within 10 degrees of the aim and the
// upper body's turn of at most 2 degrees an update; the smoke by health; the boss's health, its fight and its
// defeat played once; the enraged boss's run and faster fire; a boss whose heroes have no Vitrion left idles. On
// its own figure the body launches its missiles only beyond 80 (55 for model 1).
#include "game/enemies/soldiers/GM_ActorHeavyGrunt.h"

#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/enemies/soldiers/GM_CreatureHeavyGrunt.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/ai/commands/GM_AttackHeavyGruntMissile.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "graphics/scene/GX_SceneManager.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SampleFigure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace heavyBodyTest {

using Fields = std::vector<std::pair<std::string, std::string>>;
using G = gmActorHeavyGrunt;
constexpr float kNow = 40.0f;
constexpr float kDegree = 0.017453292f;

class HeavyBody : public tsCreatureLife::CreatureLife {
 protected:
  void SetUp() override {
    CreatureLife::SetUp();
    gmActorPoolManager::SetPoolCapacity("gmActorHeavyGrunt", 4);
    const std::string common = "\t\tInteger \"False\" \"Health\" 100 \"\"\n"
                               "\t\tFloat \"False\" \"SuspensionRange\" 5000 \"\"\n"
                               "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                               "\t\tBool \"False\" \"Generate\" true \"\"\n";
    Dictionary(tsActors::Dictionary(
        tsActors::Type("CreatureHeavyGrunt", common + "\t\tBool \"False\" \"IsBoss\" false \"\"\n"
                                                      "\t\tEnum \"False\" \"Model\" \"Standard\" \"[Standard,Short]\"\n") +
        tsActors::Type("CreatureLightGrunt", common) +
        tsActors::Type("GlobalCreatureData", "\t\tInteger \"False\" \"BadBotFleeAggressionValue\" 20 \"\"\n")));
    m_time = std::make_unique<gmGameTime>();
  }
  void TearDown() override {
    m_time.reset();
    CreatureLife::TearDown();
  }
  // Heavy soldier 1 at (100, 0) facing +x, a light soldier 2 far off, both still.
  G& Body(const Fields& fields = {}) {
    Fields heavy = {{"Position", "100 0 0"}};
    heavy.insert(heavy.end(), fields.begin(), fields.end());
    Start({{"CreatureHeavyGrunt", 1, heavy}, {"CreatureLightGrunt", 2, {{"Position", "100 300 0"}}}});
    for (int i = 0; i < 3; ++i) gmCreatureSystem::Update(0.1f);
    soldier = dynamic_cast<gmCreatureHeavyGrunt*>(gmCreatureSystem::FindCreature(1));
    EXPECT_NE(soldier, nullptr);
    auto* body = dynamic_cast<G*>(soldier->GetActor());
    EXPECT_NE(body, nullptr);
    soldier->ResetBehaviour(true);
    // A fresh use of the body, as the pool gives it.
    body->Uninitialise();
    body->Initialise(mlVector3D(100.0f, 0.0f, 0.0f), mlQuaternionIdentity, soldier);
    return *body;
  }
  // The soldier knows where its enemy is, `angle` off its facing at squared distance `s`, out of its sight for
  // the last 2 s (so it aims at that place, and its waits are not yet drawn out).
  void Target(float angle, float s) {
    gmCreatureSystemTesting::SetCreatureGameTime(kNow);
    gmKnowledgeModel* knows = soldier->GetKnowledgeModel();
    knows->m_awareness = gmKnowledgeModel::Awareness_Aware;
    knows->m_enemyInterest = gmCreatureSystem::FindCreature(2);
    knows->m_lastSeenTime = kNow - 2.0f;
    knows->m_distanceToEnemySq = s;
    knows->m_lastKnownPosition = mlVector3D(100.0f + 20.0f * std::cos(angle), 20.0f * std::sin(angle), 0.0f);
    knows->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, false);
  }
  // Updates of `dt` until `seconds` have passed; the laser shots they tried.
  int Run(G& body, float seconds, float dt = 0.1f) {
    const int before = body.GetLaserShots();
    for (float t = 0.0f; t < seconds - dt / 2; t += dt) body.Update(dt);
    return body.GetLaserShots() - before;
  }

  gmCreatureHeavyGrunt* soldier = nullptr;
  std::unique_ptr<gmGameTime> m_time;
};

TEST_F(HeavyBody, AFullBurstIsReadyAtTheFirstUpdateAndRefillsAfterItsRecovery) {
  G& body = Body();
  EXPECT_EQ(body.GetShotsLeft(), 0);
  EXPECT_EQ(body.GetBurstRecovery(), 0.0f);
  Target(0.0f, 400.0f);
  body.Update(0.1f);
  EXPECT_EQ(body.GetShotsLeft(), 4) << "ready at once";
  // Shots 0.6 s apart: the four in 1.9 s, the recovery 2.7 s from the first.
  EXPECT_EQ(Run(body, 0.1f), 1);
  EXPECT_FLOAT_EQ(body.GetBurstRecovery(), G::c_burstRecovery);
  EXPECT_FLOAT_EQ(body.GetLaserInterval(), G::c_laserInterval);
  EXPECT_EQ(Run(body, 0.5f), 0);
  EXPECT_EQ(Run(body, 0.1f), 1);
  EXPECT_EQ(Run(body, 1.2f), 2);
  EXPECT_EQ(body.GetShotsLeft(), 0);
  EXPECT_EQ(Run(body, 2.5f), 0) << "recovering";
  EXPECT_EQ(Run(body, 0.5f), 1) << "refilled after 2.7 s";
}

TEST_F(HeavyBody, TheLaserFiresOnlyBeyondSeventeenAndWithinOneHundredAndSixty) {
  G& body = Body();
  for (const auto& [s, fires] : std::vector<std::pair<float, bool>>{
           {288.0f, false}, {289.0f, false}, {290.0f, true}, {25599.0f, true}, {25600.0f, false}, {30000.0f, false}}) {
    body.Uninitialise();
    body.Initialise(mlVector3D(100.0f, 0.0f, 0.0f), mlQuaternionIdentity, soldier);
    Target(0.0f, s);
    EXPECT_EQ(Run(body, 0.3f) > 0, fires) << s;
  }
}

TEST_F(HeavyBody, ItShootsOnlyWithinTenDegreesAndTurnsAtMostTwoDegreesAnUpdate) {
  G& body = Body();
  struct Case {
    float degrees;
    bool fires;
    float step;
  };
  for (const Case& c : {Case{0.3f, true, 0.0f}, Case{9.5f, true, -G::c_maxUpperBodyTurnRate},
                        Case{-9.5f, true, G::c_maxUpperBodyTurnRate}, Case{11.0f, false, -G::c_maxUpperBodyTurnRate},
                        Case{-60.0f, false, G::c_maxUpperBodyTurnRate}}) {
    body.Uninitialise();
    body.Initialise(mlVector3D(100.0f, 0.0f, 0.0f), mlQuaternionIdentity, soldier);
    Target(c.degrees * kDegree, 400.0f);
    // Without a chest to turn the upper body never closes on the aim: the angle stays.
    EXPECT_EQ(Run(body, 0.3f) > 0, c.fires) << c.degrees;
    EXPECT_NEAR(std::fabs(body.GetUpperBodyYawStep()), std::fabs(c.step), 1e-6f) << c.degrees;
    EXPECT_LE(std::fabs(body.GetUpperBodyYawStep()), 2.0f * kDegree + 1e-6f);
  }
  // Unmindful of its target it holds its fire.
  Target(0.0f, 400.0f);
  soldier->GetKnowledgeModel()->m_awareness = gmKnowledgeModel::Awareness_Unaware;
  EXPECT_EQ(Run(body, 1.0f), 0);
  // Knowing nothing of the enemy for 10 s or more it holds its fire too.
  Target(0.0f, 400.0f);
  soldier->GetKnowledgeModel()->m_lastSeenTime = kNow - 10.0f;
  EXPECT_EQ(Run(body, 1.0f), 0);
}

TEST_F(HeavyBody, ItSmokesOnlyUnderHalfItsHealthThickerTheLower) {
  G& body = Body();
  const float max = body.GetMaxHealth();
  ASSERT_GT(max, 0.0f);
  struct Case {
    float fraction;
    bool smokes;
    int intensity;
  };
  for (const Case& c : {Case{1.0f, false, 0}, Case{0.5f, false, 0}, Case{0.4375f, true, 6}, Case{0.375f, true, 12}, Case{0.25f, true, 25},
                        Case{0.011f, true, 48}, Case{0.001f, true, 49}, Case{0.0f, false, 49}}) {
    body.SetHealth(c.fraction * max);
    body.Update(0.1f);
    EXPECT_EQ(body.IsSmokeActive(), c.smokes) << c.fraction;
    EXPECT_EQ(body.GetSmokeIntensity(), c.intensity) << c.fraction;
    EXPECT_EQ(body.GetSmokeEffect()->IsStarted(), c.smokes) << c.fraction;
  }
}

TEST_F(HeavyBody, ABossHasNineHundredTimesItsMultiplierAndItsDefeatPlaysOnce) {
  G& body = Body({{"IsBoss", "true"}});
  gmMetaGameHeliantData* heroes = gmMetaGame::GetEpisodeData()->GetHeliantData();
  gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  EXPECT_FLOAT_EQ(body.GetMaxHealth(), 900.0f * body.GetHealthMultiplier());
  EXPECT_FLOAT_EQ(body.GetHealth(), body.GetMaxHealth());
  EXPECT_TRUE(heroes->IsFightingBoss());
  EXPECT_EQ(G::GetFightTimer(), 0.0f);
  progress->SetSidekickAvailable(false);
  body.Update(0.1f);
  body.Update(0.1f);
  EXPECT_NEAR(G::GetFightTimer(), 0.2f, 1e-6f);
  EXPECT_EQ(body.GetDefeatCinemas(), 0);
  body.SetHealth(0.0f);
  body.Update(0.1f);
  EXPECT_EQ(body.GetDefeatCinemas(), 1);
  EXPECT_TRUE(progress->GetSidekickAvailable());
  EXPECT_FALSE(heroes->IsFightingBoss());
  // No cut scene runs after it: the cinema and the sidekick's release are not played again.
  progress->SetSidekickAvailable(false);
  for (int i = 0; i < 10; ++i) body.Update(0.1f);
  EXPECT_EQ(body.GetDefeatCinemas(), 1);
  EXPECT_FALSE(progress->GetSidekickAvailable());
  // Given back, the fight ends; a fresh use of the body fights again.
  body.Uninitialise();
  EXPECT_FALSE(heroes->IsFightingBoss());
  body.Initialise(mlVector3D(100.0f, 0.0f, 0.0f), mlQuaternionIdentity, soldier);
  EXPECT_TRUE(heroes->IsFightingBoss());
  EXPECT_EQ(G::GetFightTimer(), 0.0f);
}

TEST_F(HeavyBody, AnEnragedAlertBossRunsAtTwelvePointThreeAndFiresEveryPointFourFiveSeconds) {
  G& body = Body({{"IsBoss", "true"}});
  EXPECT_FLOAT_EQ(G::GetPatrolSteering().maxSpeed, 2.71f);
  EXPECT_FLOAT_EQ(G::GetAlertSteering().maxSpeed, 10.0f);
  EXPECT_FLOAT_EQ(G::GetKamikazeSteering().maxSpeed, 12.3f);
  body.SetAlert(true);
  EXPECT_EQ(body.GetMoveCommand(), body.GetAlertMoveCommand());
  soldier->SetStateFlag(gmCreatureHeavyGrunt::c_enraged);
  body.CorrectMoveCommand();
  EXPECT_EQ(body.GetMoveCommand(), body.GetKamikazeMoveCommand());
  body.SetAlert(false);
  EXPECT_EQ(body.GetMoveCommand(), body.GetPatrolMoveCommand());
  Target(0.0f, 400.0f);
  body.Update(0.1f);
  EXPECT_EQ(Run(body, 0.1f), 1);
  EXPECT_FLOAT_EQ(body.GetLaserInterval(), G::c_laserIntervalEnraged);
  EXPECT_FLOAT_EQ(body.GetBurstRecovery(), G::c_burstRecoveryEnraged);
}

TEST_F(HeavyBody, AnEnragedSoldierThatIsNoBossFiresAtTheCommonPace) {
  G& body = Body();
  soldier->SetStateFlag(gmCreatureHeavyGrunt::c_enraged);
  Target(0.0f, 400.0f);
  body.Update(0.1f);
  EXPECT_EQ(Run(body, 0.1f), 1);
  EXPECT_FLOAT_EQ(body.GetLaserInterval(), G::c_laserInterval);
  EXPECT_FLOAT_EQ(body.GetBurstRecovery(), G::c_burstRecovery);
}

TEST_F(HeavyBody, ABossWhoseHeroesHaveNoVitrionLeftDoesNothingButItsBookkeeping) {
  G& body = Body({{"IsBoss", "true"}});
  gmMetaGameHeliantData* heroes = gmMetaGame::GetEpisodeData()->GetHeliantData();
  heroes->DecrementVitrionLevel(heroes->GetVitrionLevel() + 1.0f);
  ASSERT_LE(heroes->GetVitrionFraction(), 0.0f);
  Target(0.0f, 400.0f);
  EXPECT_EQ(Run(body, 1.0f), 0);
  EXPECT_EQ(body.GetLaserTimer(), 0.0f);
  EXPECT_NEAR(G::GetFightTimer(), 1.0f, 1e-5f);
  body.SetHealth(0.0f);
  body.Update(0.1f);
  EXPECT_EQ(body.GetDefeatCinemas(), 0);
}

// The same bodies on the soldier's own figure (written and loaded as a level loads it): with its chest and its
// missile volley.
class HeavyFigureBody : public HeavyBody {
 protected:
  void SetUp() override {
    if (!figure.Found()) GTEST_SKIP() << "no source folder";
    // Before the pools start: the soldiers' type data finds the prototype as it is made.
    m_root.Write("Anim/HeavyGrunt.gbin", figure.Write(true));
    scene.reset(gxSceneManager::LoadSceneNode("Anim/HeavyGrunt", gxSceneFileFormat_Binary));
    ASSERT_NE(scene, nullptr);
    HeavyBody::SetUp();
  }
  void TearDown() override {
    HeavyBody::TearDown();
    scene.reset();
  }

  ts::GraphicsLibrary graphics;
  const ts::SampleFigure figure{"HeavyGrunt"};
  gmModelArchive archive;
  std::unique_ptr<gxSceneNode> scene;
};

// The volley goes only beyond 80 (beyond 55 for model 1), with its upper body on the aim; the laser stays out of
// it at these ranges.
TEST_F(HeavyFigureBody, TheMissilesGoOnlyBeyondEightyOrFiftyFiveForModelOne) {
  struct Case {
    const char* model;
    float distance;
    bool launches;
  } const cases[] = {{"0", 80.5f, true}, {"0", 79.5f, false}, {"1", 55.5f, true},
                     {"1", 54.5f, false}, {"1", 79.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " at " << c.distance);
    G& body = Body({{"Model", c.model}});
    ASSERT_NE(body.GetMissileAttack(), nullptr) << "the figure's body has its volley";
    Target(0.0f, c.distance * c.distance);
    body.Update(0.1f);
    EXPECT_EQ(body.GetMissileLaunches(), c.launches ? 1 : 0);
    EXPECT_EQ(body.GetMissileAttack()->IsActive(), c.launches);
    if (c.launches) {
      EXPECT_FLOAT_EQ(body.GetMissileInterval(), G::c_missileInterval) << "the next volley waits 6 s";
    }
    gmCreatureSystem::Shutdown();
  }
}

}  // namespace heavyBodyTest
