// The sergeant's sword leap, lunge and charge, his barrage, flanks and roll with his own records, on a test body
// whose mixer plays his animation table over test clips that outlast the records' times, over a 100 x 100
// navigation map, against an enemy creature.
#include "game/ai/commands/GM_MeleeBarrageCommand.h"
#include "game/ai/commands/GM_MeleeFlankCommand.h"
#include "game/ai/commands/GM_MeleeSwordCommand.h"
#include "game/ai/commands/GM_MeleeSwordChargeCommand.h"
#include "game/ai/commands/GM_MeleeSwordHelper.h"
#include "game/ai/commands/GM_MeleeSwordJumpCommand.h"
#include "game/ai/commands/GM_MeleeSwordLungeCommand.h"
#include "game/ai/commands/GM_TumbleRollCommand.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/enemies/soldiers/GM_ActorSarge.h"
#include "sound/game/GM_EventSystem.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "tests/game/ai/GM_PathfindTestMaps.h"
#include "tests/game/ai/commands/TS_CommandActor.h"
#include "tests/game/ai/squads/TS_SquadMember.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

using S = gmActorSarge;

// The sergeant's clips that his moves play, with lengths past his records' times; every other row of his table
// lasts a second.
float ClipLength(const char* name) {
  // Linear lookup by clip name; a name missing from this list falls through to the one-second
  // default, so a new move whose clip must run longer needs its own entry here.
  const std::pair<const char*, float> lengths[] = {
      {"MELEEFINISH", 1.5f}, {"MELEETHRUST", 1.2f}, {"MELEEBARRAGE", 3.5f}, {"MELEEFLANKLEFT", 1.5f},
      {"MELEEFLANKRIGHT", 1.5f}, {"ROLLLEFT", 1.2f}, {"ROLLRIGHT", 1.2f}};
  // Building a std::string makes this compare the characters; comparing the two const char
  // pointers would only compare addresses.
  for (const auto& [clip, length] : lengths)
    if (std::string(clip) == name) return length;
  return 1.0f;
}

// Each test gets its own event system, pathfinder and sergeant data, started in the constructor
// and taken down in reverse order. A test calls Sarge for a body, soldier and enemy, takes a
// record through Sword, then steps its command with Frame.
class SargeMelee : public tsCommand::Fixture {
 protected:
  SargeMelee() {
    std::set<std::string> added;
    // Rows of the table may share a clip, so the set lets one source through per name: insert
    // reports false for a name already seen and the row is skipped.
    for (const gmAnimData& row : S::c_animTable)
      if (added.insert(row.name).second) m_set->AddAnimationSource(new an_test::TestSource(row.name, ClipLength(row.name)));
    gmEventSystem::Startup();
    std::unique_ptr<gmPathfinderMap> map = tsPathfind::Grid(10);
    // The map file has to be on disk before the pathfinder manager starts, since Startup is
    // pointed at the same Levels/Test/ folder.
    m_root.Write("Levels/Test/pathfinder.gbin", tsPathfind::Write(*map, true));
    gmPathfinderManager::Startup("Levels/Test/");
    S::StaticStartup();
  }
  ~SargeMelee() override {
    // The creatures go while the managers still run. Left to the members' own destruction they
    // would go after the shutdowns below, and the enemy before the soldier who refers to him.
    m_soldier.reset();
    m_enemy.reset();
    S::StaticShutdown();
    gmPathfinderManager::Shutdown();
    gmEventSystem::Shutdown();
  }

  // The sergeant's body at `at` facing +X, with his animation table, thinking, with the enemy at `enemyAt`.
  tsCommand::Actor& Sarge(const mlVector3D& at, const mlVector3D& enemyAt) {
    tsCommand::Actor& actor = Make(false);
    // The fixture keeps no owning pointer to the mixer and never deletes it; the actor receives it
    // through UseMixer once its table is set up.
    auto* mixer = new gmAnimationMixer;
    mixer->Startup(actor.GetAnimationActor(), "CommandTest", nullptr);
    mixer->SetupAnimations(S::c_animTable, S::Anim_Count, nullptr);
    actor.UseMixer(mixer);
    // The assignment builds the new soldier before it destroys the old one, which is why tests
    // that call Sarge in a loop reset m_soldier at the end of each pass.
    m_soldier = std::make_unique<tsCommand::Soldier>(actor);
    actor.SetPosition(at);
    m_enemy = std::make_unique<tsSquad::Member>(enemyAt);
    // A plain address with no ownership: m_enemy must stay alive as long as the soldier may look
    // at his interest.
    m_soldier->GetKnowledgeModel()->m_enemyInterest = m_enemy.get();
    // The test figure's "Spine" node stands for the blade; the index is narrowed to the 16 bits
    // kept in m_hand.
    m_hand = static_cast<std::int16_t>(actor.GetAnimationActor()->GetNodeIndex(qorString("Spine")));
    return actor;
  }

  // The sergeant's own record of a move, its blade on the test figure's node.
  template <typename Record>
  Record Sword(const Record* sarge) const {
    // Works on a copy so that the sergeant's shared record stays unchanged. Tests hand the copy's
    // address to a command, so they declare it first and it is destroyed after the command.
    Record d = *sarge;
    d.swordNode = m_hand;
    return d;
  }

  // One frame as the body runs it: the command, then the animations.
  template <typename Command>
  void Frame(tsCommand::Actor& actor, Command& command, float dt) {
    // The mixer steps after the command, so a clip started in this frame has already advanced by
    // dt when the test looks at it. The charge test counts on that extra dt.
    command.Update(dt);
    actor.GetMixer()->UpdateAnimation(dt);
  }

  tsTempDataRoot m_root;
  std::unique_ptr<tsCommand::Soldier> m_soldier;
  std::unique_ptr<tsSquad::Member> m_enemy;
  // -1 until Sarge looks the node up; Sword copies it into a record's swordNode.
  std::int16_t m_hand = -1;
};

// Distance over the ground; height is ignored.
float Flat(const mlVector3D& a, const mlVector3D& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// The pursuer stands 30 from the enemy along x. Each prediction is where a pursuer of the given
// speed would meet the moving enemy, limited in time and then checked against the map.
TEST_F(SargeMelee, TheTargetIsPredictedForAtMostTwoSecondsAndFallsBackOffTheMap) {
  Sarge(mlVector3D(25, 55, 1), mlVector3D(55, 55, 1));
  gmCreatureBase& self = *m_soldier;
  // A still enemy: his position.
  mlVector3D p = gmMeleeSwordHelper::CalculateTargetPosition(&self, m_enemy.get(), 60.0f);
  EXPECT_NEAR(p.x, 55.0f, 1e-4f);
  EXPECT_NEAR(p.y, 55.0f, 1e-4f);
  struct Case {
    mlVector3D velocity;
    float speed;
    mlVector3D expected;
  };
  // The meeting times follow from the 30 gap. Straight away: 30 / (60 - 10) = 0.6 s. Across the
  // line: 30 / sqrt(8² - 6²) = 5.7 s, cut to 2 s, so 55 + 2 × 6 = 67; then 30 / sqrt(50² - 40²) =
  // 1 s, so 95; then 30 / sqrt(70² - 60²) = 0.83 s, so about 105, beyond the edge at 100.
  const Case cases[] = {
      // Met after 0.6 s at 60 a second: 6 further on.
      {mlVector3D(10, 0, 0), 60.0f, mlVector3D(61, 55, 1)},
      // A slow pursuer would meet him after 5.7 s: the prediction looks only 2 s ahead.
      {mlVector3D(0, 6, 0), 8.0f, mlVector3D(55, 67, 1)},
      // Met after 1 s, on the map.
      {mlVector3D(0, 40, 0), 50.0f, mlVector3D(55, 95, 1)},
      // Met past the map's edge (y = 105): his present position.
      {mlVector3D(0, 60, 0), 70.0f, mlVector3D(55, 55, 1)},
  };
  for (const Case& c : cases) {
    tsCommand::GiveVelocity(*m_enemy, *m_enemy->GetActor(), c.velocity);
    p = gmMeleeSwordHelper::CalculateTargetPosition(&self, m_enemy.get(), c.speed);
    EXPECT_NEAR(p.x, c.expected.x, 0.05f) << c.velocity.y;
    EXPECT_NEAR(p.y, c.expected.y, 0.05f) << c.velocity.y;
  }
  EXPECT_TRUE(gmMeleeSwordHelper::IsTargetPositionValid(&self, mlVector3D(80, 80, 1)));
  EXPECT_FALSE(gmMeleeSwordHelper::IsTargetPositionValid(&self, mlVector3D(120, 80, 1)));
  // The target that passed two lines above now fails only because the soldier himself has moved,
  // so validity depends on both ends.
  m_soldier->GetActor()->SetPosition(mlVector3D(-5, 55, 1));
  EXPECT_FALSE(gmMeleeSwordHelper::IsTargetPositionValid(&self, mlVector3D(80, 80, 1))) << "he is off the map";
}

// The leap goes from x = 20 towards the enemy at 50 and should end at 46. The loop counts frames
// by state, so the timing is checked to the frame, and the log is captured to check what is said.
TEST_F(SargeMelee, TheLeapLandsFourShortInTheLeapsTimeAndTheBladeCutsFromTheStrikeToTheLanding) {
  tsCommand::Actor& actor = Sarge(mlVector3D(20, 50, 1), mlVector3D(50, 50, 1));
  const gmMeleeSwordJumpPublicData data = Sword(S::GetSwordLeapData());
  gmMeleeSwordJumpCommand jump(&actor, &data);
  jump.Initialise();
  ASSERT_TRUE(jump.StartCommand());
  EXPECT_FALSE(jump.StartCommand()) << "already active";
  EXPECT_EQ(actor.GetActiveCommand(), &jump);
  const float dt = 1.0f / 30.0f;
  int travelling = 0, cutting = 0, frames = 0;
  // Capture begins after StartCommand, so only what the frames print is examined.
  testing::internal::CaptureStderr();
  // The frame cap, here 200 frames or about 6.7 s, turns a command that never ends into a failed
  // assertion instead of a hung test.
  while (jump.IsActive() && frames < 200) {
    Frame(actor, jump, dt);
    ++frames;
    // States 2 and 3 together are the travel; 3 is the part of it in which the blade cuts.
    if (jump.GetState() == 2 || jump.GetState() == 3) ++travelling;
    if (jump.GetState() == 3) ++cutting;
    if (jump.GetState() >= 1 && jump.GetState() <= 4) {
      EXPECT_FALSE(jump.Interruptable());
    }
  }
  // Fetched before the assertion below, because a failing ASSERT leaves the function and would
  // leave stderr captured.
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(jump.IsActive());
  EXPECT_EQ(jump.GetState(), gmMeleeSwordJumpCommand::c_finalState);
  EXPECT_NEAR(actor.GetPosition().x, 46.0f, 0.05f) << "4.0 short of the enemy";
  EXPECT_NEAR(actor.GetPosition().y, 50.0f, 0.05f);
  // 0.46 s is 13.8 frames at 30 a second, so a whole count can only come near it; one and a half
  // frames of slack accept 13 to 15.
  EXPECT_NEAR(travelling * dt, 0.46f, 1.5f * dt) << "landTime - leapTime";
  EXPECT_GT(cutting, 0);
  EXPECT_EQ(jump.GetSword().GetSwingAttack(), 2);
  // Without the level's collision no handler is lent: the swing deals nothing, once said.
  EXPECT_FALSE(jump.GetSword().IsSwordOn());
  const std::string line = "gmMeleeSwordJumpCommand: -1 finds no free melee handler, the swing does no damage\n";
  const std::size_t first = said.find(line);
  ASSERT_NE(first, std::string::npos) << said;
  // Searching again from one character past the first match finds any repetition of the line.
  EXPECT_EQ(said.find(line, first + 1), std::string::npos) << "once a swing";
  EXPECT_NE(said.find("gmMeleeSwordJumpCommand: -1 lands\n"), std::string::npos);
}

// The enemy at x = 130 is beyond the 100-wide map, and so is the point four short of him, 126.
// StartCommand still answers true, so its result alone does not tell whether the move is running.
TEST_F(SargeMelee, AStartPointOffTheMapStopsTheCommandAtOnceYetItIsTheActiveCommand) {
  tsCommand::Actor& actor = Sarge(mlVector3D(20, 50, 1), mlVector3D(130, 50, 1));
  const gmMeleeSwordLungePublicData data = Sword(S::GetSwordLungeData());
  gmMeleeSwordLungeCommand lunge(&actor, &data);
  lunge.Initialise();
  EXPECT_TRUE(lunge.StartCommand());
  EXPECT_FALSE(lunge.IsActive());
  EXPECT_EQ(lunge.GetState(), gmMeleeSwordLungeCommand::c_finalState);
  EXPECT_EQ(actor.GetActiveCommand(), &lunge);
  lunge.Update(0.1f);
  // Compared exactly, without tolerance, as the position must not be written at all.
  EXPECT_EQ(actor.GetPosition().x, 20.0f) << "an ended command moves nothing";
}

// From 20 towards an enemy at 70 the lunge should end at 66. State 3 is the hold: the clip stands
// at playback speed 0 while he still travels, and must be back at 1 when the move is over.
TEST_F(SargeMelee, TheLungeHoldsItsThrustUntilHeArrivesFourShort) {
  tsCommand::Actor& actor = Sarge(mlVector3D(20, 50, 1), mlVector3D(70, 50, 1));
  const gmMeleeSwordLungePublicData data = Sword(S::GetSwordLungeData());
  gmMeleeSwordLungeCommand lunge(&actor, &data);
  lunge.Initialise();
  ASSERT_TRUE(lunge.StartCommand());
  const float dt = 1.0f / 30.0f;
  int held = 0, frames = 0;
  while (lunge.IsActive() && frames < 300) {
    Frame(actor, lunge, dt);
    ++frames;
    if (lunge.GetState() == 3) {
      ++held;
      EXPECT_EQ(actor.GetMixer()->GetPlaybackSpeed(S::Anim_MeleeThrust), 0.0f);
    }
  }
  ASSERT_FALSE(lunge.IsActive());
  EXPECT_GT(held, 0);
  EXPECT_NEAR(actor.GetPosition().x, 66.0f, 0.05f) << "4.0 short";
  EXPECT_EQ(actor.GetMixer()->GetPlaybackSpeed(S::Anim_MeleeThrust), 1.0f);
  // Comparing the masked flags with the mask itself passes only if every bit of it is set again.
  EXPECT_EQ(actor.GetFlags() & gmActorSimple::c_flagUpdateEffect, gmActorSimple::c_flagUpdateEffect)
      << "the dash blur given back";
}

// The loop notes the state before and after each frame, so that each change of state is checked in
// the very frame it happens; the three saw-flags prove that none of those checks was skipped.
TEST_F(SargeMelee, TheChargeHopsAnArcThreeHighAndItsClipFreezesUntilTheStrikeFallsOnTheLanding) {
  tsCommand::Actor& actor = Sarge(mlVector3D(20, 50, 1), mlVector3D(80, 50, 1));
  const gmMeleeSwordChargePublicData data = Sword(S::GetSwordChargeData());
  gmMeleeSwordChargeCommand charge(&actor, &data);
  charge.Initialise();
  ASSERT_TRUE(charge.StartCommand());
  const float dt = 1.0f / 30.0f;
  gmAnimationMixer& mixer = *actor.GetMixer();
  int frames = 0;
  bool sawHopStart = false, sawHold = false, sawResume = false;
  while (charge.IsActive() && frames < 300) {
    const int before = charge.GetState();
    Frame(actor, charge, dt);
    ++frames;
    if (before == 1 && charge.GetState() == 2) {
      sawHopStart = true;
      // The expected time includes the dt that Frame's own mixer step adds after the command has
      // started the clip.
      EXPECT_NEAR(mixer.GetTime(S::Anim_MeleeFinish), 0.55f + dt, 1.5f * dt) << "the clip starts 0.55 into itself";
      const utCubicBezierData& arc = charge.GetArc();
      const mlVector3D from = arc.GetPoint(0.0f), to = arc.GetPoint(1.0f);
      // Measured on the curve, against the midpoint between its ends. A cubic Bezier rises at its
      // middle by only three quarters of its control points' lift, so 3 high takes control points
      // lifted by 4.
      EXPECT_NEAR(arc.GetPoint(0.5f).z - 0.5f * (from.z + to.z), 3.0f, 1e-4f);
      // The time comes from the straight distance between the ends, not the length of the arc: a
      // hop of 58 at 60 a second lasts about 0.97 s.
      EXPECT_NEAR(charge.GetChargeTime(), (to - from).Magnitude() / 60.0f, 1e-5f);
      EXPECT_EQ(actor.GetGroundMode(), 0) << "free of the ground during the hop";
    }
    // The flag limits the check to the first frame of the hold; the later ones would show the same
    // frozen time.
    if (charge.GetState() == 3 && !sawHold) {
      sawHold = true;
      EXPECT_NEAR(mixer.GetTime(S::Anim_MeleeFinish), 0.86f, 1.5f * dt) << "frozen at the hold";
    }
    if (before == 3 && charge.GetState() == 4) {
      sawResume = true;
      EXPECT_NEAR(charge.GetChargeTime() - charge.GetElapsed(), 0.15f, 1.5f * dt) << "0.15 s before the hop ends";
    }
  }
  ASSERT_FALSE(charge.IsActive());
  EXPECT_TRUE(sawHopStart && sawHold && sawResume);
  EXPECT_EQ(actor.GetGroundMode(), 1);
  // The hop aimed 2.0 short; he lands on the strike, within a frame's hop of it, and follows through.
  EXPECT_NEAR(charge.GetTargetPosition().x, 78.0f, 0.05f);
  // One frame of the hop at 60 a second covers 2 units, so he may stand that far from the aimed
  // point.
  EXPECT_NEAR(actor.GetPosition().x, 78.0f, 60.0f / 30.0f);
}

// The barrage with the enemy straight ahead at `distance`, at `hz` frames a second: the strikes the blade cut
// (with their blows) and how far he went.
struct BarrageRun {
  std::vector<int> attacks;
  float travelled = 0.0f;
  int endState = 0;
};

// Runs the whole barrage at two frame rates. The same four strikes and the same distance, within
// one frame's travel, must come out of both.
TEST_F(SargeMelee, TheBarrageStrikesFourTimesOnlyTheLastHeavilyAndLungesSevenPointOneAtAnyFrameRate) {
  for (float hz : {25.0f, 30.0f}) {
    SCOPED_TRACE(hz);
    tsCommand::Actor& actor = Sarge(mlVector3D(20, 50, 1), mlVector3D(35, 50, 1));
    const gmMeleeBarragePublicData data = Sword(S::GetBarrageData());
    gmMeleeBarrageCommand barrage(&actor, &data);
    barrage.Initialise();
    ASSERT_TRUE(barrage.StartCommand());
    EXPECT_FALSE(barrage.StartCommand());
    const float dt = 1.0f / hz;
    std::vector<int> strikes;
    bool wasOn = false;
    int frames = 0;
    // A negative start value marks that no step was seen; any real x in this run is positive.
    float stepAt = -1.0f;
    while (barrage.IsActive() && frames < 400) {
      const float x = actor.GetPosition().x;
      Frame(actor, barrage, dt);
      ++frames;
      // A strike is counted only in the frame where the blade goes from off to on, so one that
      // cuts for several frames counts once.
      if (barrage.IsSwordOn() && !wasOn) strikes.push_back(barrage.GetSword().GetSwingAttack());
      wasOn = barrage.IsSwordOn();
      // The lunge moves about 9.6 a second, at most 0.38 a frame at 25 Hz, so only the single 1.6
      // step can pass 1.5 in one frame.
      if (actor.GetPosition().x - x > 1.5f) {
        EXPECT_EQ(barrage.GetState(), 3) << "the step in the third strike";
        stepAt = x;
      }
      if (barrage.GetState() == 3 || barrage.GetState() == 4) {
        EXPECT_FALSE(barrage.Interruptable());
      }
    }
    EXPECT_EQ(barrage.GetState(), gmMeleeBarrageCommand::c_finalState);
    EXPECT_EQ(strikes, (std::vector<int>{0, 0, 0, 2}));
    EXPECT_GT(stepAt, 0.0f);
    // The step of 1.6 and the lunge of 7.1 add up to 8.7. The slack is one frame of the lunge:
    // 0.38 at 25 Hz, 0.32 at 30 Hz.
    EXPECT_NEAR(actor.GetPosition().x - 20.0f, 1.6f + 7.1f, 7.1f / 0.74f * dt) << "within a frame of the lunge";
    m_soldier.reset();
  }
}

// The limit is inclusive: at 16.0 the barrage goes on to state 2, at 16.2 it ends in its final
// state without striking.
TEST_F(SargeMelee, TheBarrageKeepsAnEnemySixteenAwayAndGivesUpOnOneFurther) {
  for (const auto& [distance, strikes] : {std::pair{16.0f, true}, std::pair{16.2f, false}}) {
    tsCommand::Actor& actor = Sarge(mlVector3D(20, 50, 1), mlVector3D(20.0f + distance, 50, 1));
    const gmMeleeBarragePublicData data = Sword(S::GetBarrageData());
    gmMeleeBarrageCommand barrage(&actor, &data);
    barrage.Initialise();
    ASSERT_TRUE(barrage.StartCommand());
    int frames = 0;
    // Stops as soon as the decision is visible, either by reaching state 2 or by the command
    // ending.
    while (barrage.IsActive() && barrage.GetState() < 2 && frames < 100) {
      Frame(actor, barrage, 1.0f / 30.0f);
      ++frames;
    }
    EXPECT_EQ(barrage.IsActive(), strikes) << distance;
    EXPECT_EQ(barrage.GetState(), strikes ? 2 : gmMeleeBarrageCommand::c_finalState) << distance;
    m_soldier.reset();
  }
}

// What every sword move does alike: a second start while it runs is refused and changes nothing; a stop ends it in
// its final state with the blade off; a stop of an ended move and an update after the end do nothing, the body
// left where it stood; and it starts again afresh.
TEST_F(SargeMelee, EverySwordMoveRefusesASecondStartStopsInItsFinalStateAndStartsAgain) {
  struct Case {
    const char* name;
    int finalState;
    // Builds the move behind its base class, so that one body of checks serves all five commands.
    std::function<std::unique_ptr<gmMeleeSwordCommand>(tsCommand::Actor&)> make;
  };
  // The records are declared outside the loop because the factories capture them by reference and
  // hand out their addresses.
  const gmMeleeSwordJumpPublicData jump = Sword(S::GetSwordLeapData());
  const gmMeleeSwordLungePublicData lunge = Sword(S::GetSwordLungeData());
  const gmMeleeSwordChargePublicData charge = Sword(S::GetSwordChargeData());
  const gmMeleeBarragePublicData barrage = Sword(S::GetBarrageData());
  const gmMeleeFlankPublicData flank = Sword(S::GetFlankRightData());
  const Case cases[] = {
      {"jump", gmMeleeSwordJumpCommand::c_finalState,
       [&](tsCommand::Actor& a) { return std::make_unique<gmMeleeSwordJumpCommand>(&a, &jump); }},
      {"lunge", gmMeleeSwordLungeCommand::c_finalState,
       [&](tsCommand::Actor& a) { return std::make_unique<gmMeleeSwordLungeCommand>(&a, &lunge); }},
      {"charge", gmMeleeSwordChargeCommand::c_finalState,
       [&](tsCommand::Actor& a) { return std::make_unique<gmMeleeSwordChargeCommand>(&a, &charge); }},
      {"barrage", gmMeleeBarrageCommand::c_finalState,
       [&](tsCommand::Actor& a) { return std::make_unique<gmMeleeBarrageCommand>(&a, &barrage); }},
      {"flank", gmMeleeFlankCommand::c_finalState,
       [&](tsCommand::Actor& a) { return std::make_unique<gmMeleeFlankCommand>(&a, &flank); }},
  };
  const float dt = 1.0f / 30.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The enemy is 12 away, within the 16 that the barrage accepts, so that no move gives up
    // before the checks below.
    tsCommand::Actor& actor = Sarge(mlVector3D(20, 50, 1), mlVector3D(32, 50, 1));
    std::unique_ptr<gmMeleeSwordCommand> move = c.make(actor);
    move->Initialise();
    // A stop before any start must leave state 0, not move the command to its final state.
    move->SnapStop();
    EXPECT_FALSE(move->IsActive()) << "a stop before the start does nothing";
    EXPECT_EQ(move->GetState(), 0);
    ASSERT_TRUE(move->StartCommand());
    EXPECT_EQ(actor.GetActiveCommand(), move.get());
    // 20 frames are two thirds of a second: far enough to have left state 0, yet before any of the
    // five moves ends.
    for (int i = 0; i < 20; ++i) Frame(actor, *move, dt);
    ASSERT_TRUE(move->IsActive());
    // State and time are noted so that the refused start can be shown to have changed neither.
    const int state = move->GetState();
    const float elapsed = move->GetElapsed();
    EXPECT_GT(state, 0);
    EXPECT_FALSE(move->StartCommand()) << "refused while it runs";
    EXPECT_EQ(move->GetState(), state);
    EXPECT_EQ(move->GetElapsed(), elapsed);
    move->SnapStop();
    EXPECT_FALSE(move->IsActive());
    EXPECT_FALSE(move->IsMoving());
    EXPECT_TRUE(move->Interruptable());
    EXPECT_EQ(move->GetState(), c.finalState);
    EXPECT_FALSE(move->GetSword().IsSwordOn());
    const mlVector3D stoodAt = actor.GetPosition();
    move->SnapStop();
    Frame(actor, *move, dt);
    EXPECT_EQ(move->GetState(), c.finalState) << "an ended move does nothing";
    EXPECT_EQ(actor.GetPosition().x, stoodAt.x);
    ASSERT_TRUE(move->StartCommand()) << "it starts again";
    // A restart must clear both the state and the elapsed time left by the stopped run, or the new
    // run would begin part way through.
    EXPECT_EQ(move->GetState(), 0);
    EXPECT_EQ(move->GetElapsed(), 0.0f);
    move->SnapStop();
    m_soldier.reset();
  }
}

TEST(SargeFlankCircle, AFlankKeepsItsDistanceAndALeftOneGoesClockwise) {
  const mlVector3D centre(10, 10, 0), start(0, 10, 0);
  for (float u : {0.0f, 0.3f, 0.7f, 1.0f}) {
    for (bool left : {true, false}) {
      const mlVector3D p = gmMeleeFlankCommand::CirclePoint(centre, start, u, left);
      // The start lies 10 from the centre, so every point of the way must too, whichever side he
      // takes.
      EXPECT_NEAR((p - centre).Magnitude(), 10.0f, 1e-4f) << u;
    }
  }
  // He faces the enemy along +X: a left flank ends on his left (+Y), turning clockwise seen from above.
  const mlVector3D left = gmMeleeFlankCommand::CirclePoint(centre, start, 1.0f, true);
  // Seen from the centre he starts at 180°. A clockwise quarter turn brings him to 90°, the point
  // (10, 20); the right flank turns the other way to 270°, the point (10, 0).
  EXPECT_NEAR(left.x, 10.0f, 1e-4f);
  EXPECT_NEAR(left.y, 20.0f, 1e-4f);
  const mlVector3D right = gmMeleeFlankCommand::CirclePoint(centre, start, 1.0f, false);
  EXPECT_NEAR(right.y, 0.0f, 1e-4f);
  // Without the limit, 1.5 would turn him 135° and give y of about 17.1 instead of 20.
  const mlVector3D over = gmMeleeFlankCommand::CirclePoint(centre, start, 1.5f, true);
  EXPECT_NEAR(over.y, 20.0f, 1e-4f) << "a quarter turn at most";
}

TEST_F(SargeMelee, TheFlankCirclesTheEnemysStartPointWhateverHeDoesLater) {
  tsCommand::Actor& actor = Sarge(mlVector3D(20, 50, 1), mlVector3D(30, 50, 1));
  const gmMeleeFlankPublicData data = Sword(S::GetFlankLeftData());
  gmMeleeFlankCommand flank(&actor, &data);
  flank.Initialise();
  ASSERT_TRUE(flank.StartCommand());
  // The enemy is moved right after the start, so a flank that followed him would leave the circle
  // round (30, 50) and fail the distance check below.
  m_enemy->GetActor()->SetPosition(mlVector3D(60, 20, 1));
  int frames = 0;
  while (flank.IsActive() && frames < 200) {
    Frame(actor, flank, 1.0f / 30.0f);
    ++frames;
    if (flank.GetState() == 2) {
      EXPECT_NEAR(Flat(actor.GetPosition(), mlVector3D(30, 50, 1)), Flat(flank.GetStartPosition(), mlVector3D(30, 50, 1)),
                  1e-3f);
      EXPECT_TRUE(flank.IsMoving());
    }
  }
  EXPECT_EQ(flank.GetState(), gmMeleeFlankCommand::c_finalState);
  EXPECT_NEAR(actor.GetPosition().x, 30.0f, 0.05f) << "a quarter turn round the first point";
  EXPECT_NEAR(actor.GetPosition().y, 60.0f, 0.05f) << "to his left";
}

// He stands at (20, 50) facing +X, so an end with greater y is on his left. Ends straight ahead
// and straight behind are on neither side and roll right.
TEST_F(SargeMelee, ARollGoesLeftOnlyForAnEndOnHisLeftAndTravelsWithItsPlaybackSpeed) {
  tsCommand::Actor& actor = Sarge(mlVector3D(20, 50, 1), mlVector3D(50, 50, 1));
  const gmTumbleRollPublicData& data = *S::GetTumbleRollData();
  struct Case {
    mlVector3D end;
    bool left;
  };
  for (const Case& c : {Case{mlVector3D(30, 50, 1), false}, Case{mlVector3D(20, 55, 1), true},
                        Case{mlVector3D(20, 45, 1), false}, Case{mlVector3D(10, 50, 1), false}}) {
    gmTumbleRollCommand roll(&actor, &data);
    roll.Initialise();
    ASSERT_TRUE(roll.Start(c.end, mlQuaternionIdentity, false, mlVector3DZero));
    EXPECT_EQ(roll.RollsLeft(), c.left) << c.end.x << " " << c.end.y;
    // No frame has run, so he still stands at the same place and the next case starts from there.
    roll.SnapStop();
  }
  // A straight roll of 5 to the right at the roll's own speed covers 5 in its travel window.
  gmTumbleRollCommand roll(&actor, &data);
  roll.Initialise();
  ASSERT_TRUE(roll.Start(mlVector3D(20, 45, 1), mlQuaternionIdentity, false, mlVector3DZero));
  // The refused start names another end, y = 40; finishing near 45 below shows that the running
  // roll kept its own.
  EXPECT_FALSE(roll.Start(mlVector3D(20, 40, 1), mlQuaternionIdentity, false, mlVector3DZero));
  int frames = 0;
  while (roll.IsActive() && frames < 100) {
    Frame(actor, roll, 1.0f / 30.0f);
    ++frames;
  }
  EXPECT_EQ(roll.GetState(), 5);
  // Covering 5 in a window of 0.5 s is 10 a second, so one frame of slack is a third of a unit.
  EXPECT_NEAR(actor.GetPosition().y, 45.0f, 5.0f / 0.5f / 30.0f);
}

// The arms are 3 and 5 long. Blending their squares gives sqrt(17), about 4.12, half way, where
// blending the lengths themselves would give 4.
TEST(SargeRollArc, AnArcRollBlendsTheSquaredRadius) {
  const mlVector3D centre(0, 0, 0), start(3, 0, 0), end(0, 5, 0);
  for (float u : {0.0f, 0.25f, 0.5f, 1.0f}) {
    const mlVector3D p = gmTumbleRollCommand::ArcPoint(centre, start, end, u);
    EXPECT_NEAR(p.Magnitude(), std::sqrt(9.0f + u * (25.0f - 9.0f)), 1e-4f) << u;
  }
  const mlVector3D mid = gmTumbleRollCommand::ArcPoint(centre, start, end, 0.5f);
  // The direction is that of the blended arms, (1.5, 2.5), hence 5/3; halving the angle between
  // them would give a ratio of 1.
  EXPECT_NEAR(mid.y / mid.x, 5.0f / 3.0f, 1e-4f) << "along the blend of the two arms";
}

}  // namespace
