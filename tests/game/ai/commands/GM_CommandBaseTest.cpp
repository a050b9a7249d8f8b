/*
 * Runs minimal move and death commands on an artillery actor to pin down what the command
 * interfaces do by default. A command is registered with the actor, which then owns it; starting
 * it makes it the actor's active command, and the actor's update reaches it there. Whether a
 * command is still running is a separate matter, which it answers from its own state, and the
 * tests keep the two apart.
 */
#include "game/ai/commands/GM_CommandBase.h"

#include "animation/AN_AnimationManager.h"
#include "game/enemies/others/GM_ActorArtilleryGuy.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/ai/commands/GM_DeathCommand.h"
#include "game/ai/commands/GM_MoveCommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A move command that overrides only what the interface leaves pure; it records the paths it is started on.
class BareMove : public gmMoveCommand {
 public:
  // The mode must be set here, as Update calls through it without a check. The pointers name the
  // base's virtual modes, so the calls end up in the counting overrides below.
  explicit BareMove(gmActorSimple* actor) : gmMoveCommand(actor) { m_mode = &gmMoveCommand::NullMode; }
  void Update(float dt) override { std::invoke(m_mode, this, dt); }
  void SnapStop() override { m_mode = &gmMoveCommand::NullMode; }
  bool IsActive() override { return m_mode == &gmMoveCommand::ActiveMode; }
  bool IsMoving() override { return IsActive(); }
  void Initialise() override {}
  float GetMaxSpeed() override { return 7.5f; }
  void Stop() override { m_mode = &gmMoveCommand::NullMode; }
  void Start(utPathResult* path) override {
    started.push_back(path);
    m_mode = &gmMoveCommand::ActiveMode;
    StartCommand();
  }
  using gmMoveCommand::Start;
  mlVector3D CurrentVelocity() override { return mlVector3DZero; }
  void NullMode(float) override { ++nullUpdates; }
  void ActiveMode(float) override { ++activeUpdates; }

  std::vector<utPathResult*> started;
  int nullUpdates = 0;
  int activeUpdates = 0;
};

class DeathOnly : public gmDeathCommand {
 public:
  using gmDeathCommand::gmDeathCommand;
  void Initialise() override {}
};

class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The animation manager comes up before the actor and, in TearDown, goes down after it, so the
    // actor has it for its whole life.
    anAnimationManager::Startup(500, 50, 50);
    actor = new gmActorArtilleryGuy;
    actor->Startup();
  }
  void TearDown() override {
    delete actor;
    anAnimationManager::Shutdown();
  }
  gmActorArtilleryGuy* actor = nullptr;
};

TEST_F(Commands, AMoveCommandOverridingNothingKeepsTheDefaults) {
  auto* move = new BareMove(actor);
  actor->AddCommand(move);
  EXPECT_FLOAT_EQ(move->GetAverageSpeed(), 7.5f);
  // The default setter drops the value, so the multiplier stays 1; the formation offset further
  // down is, by contrast, stored.
  move->SetSpeedMultiplier(3.0f);
  EXPECT_FLOAT_EQ(move->GetSpeedMultiplier(), 1.0f);
  EXPECT_EQ(move->GetSteeringPath(), nullptr);
  move->SetNewPath(nullptr);
  move->StartMultiPath(nullptr, nullptr);
  move->RenderSmoothPath();
  EXPECT_FALSE(move->IsActive()) << "a new path or multi-path does not start it";
  EXPECT_FALSE(move->Stopping());
  for (float range : {0.0f, 1.0f, 1e30f}) EXPECT_FALSE(move->IsWithinRangeOfEnd(range)) << range;
  EXPECT_TRUE(move->Interruptable());
  EXPECT_EQ(move->GetLoopSoundVoice(), 0u);
  EXPECT_FLOAT_EQ(move->GetFormationOffset().x, 0.0f);
  move->SetFormationOffset(mlVector3D(1, 2, 3));
  EXPECT_FLOAT_EQ(move->GetFormationOffset().y, 2.0f);
}

TEST_F(Commands, StartingOnAPathAndATargetFollowsThePathAndIgnoresTheTarget) {
  auto* move = new BareMove(actor);
  actor->AddCommand(move);
  // A made-up address, fit for comparing but not for use: BareMove just records the path, and the
  // equally made-up target is dropped by the two-argument Start.
  auto* path = reinterpret_cast<utPathResult*>(0x1000);
  move->Start(path, reinterpret_cast<gmPositionable*>(0x2000));
  ASSERT_EQ(move->started.size(), 1u);
  EXPECT_EQ(move->started[0], path);
  EXPECT_TRUE(move->IsActive());
  EXPECT_EQ(actor->GetActiveCommand(), move);
  actor->Update(0.1f);
  EXPECT_EQ(move->activeUpdates, 1);
  move->Stop();
  actor->Update(0.1f);
  EXPECT_EQ(move->nullUpdates, 1) << "a finished command is still updated, through its null mode";
}

TEST_F(Commands, ADeathCommandIsNeverActiveAndMarksTheActorDeadAtEveryUpdate) {
  auto* death = new DeathOnly(actor);
  actor->AddCommand(death);
  gmDamageDetails damage;
  std::vector<mlVector3D> hits;
  EXPECT_TRUE(death->Start(damage, &hits));
  EXPECT_EQ(actor->GetActiveCommand(), death);
  EXPECT_FALSE(death->IsActive());
  EXPECT_FALSE(death->IsMoving());
  EXPECT_FALSE(actor->AnyCommandActiveOtherThan(nullptr));
  for (int i = 0; i < 3; ++i) {
    // Cleared before each update, so the flag seen afterwards must come from that update and not
    // from Start.
    actor->SetDead(false);
    death->Update(0.1f);
    EXPECT_TRUE(actor->IsDead()) << "update " << i;
  }
  death->SnapStop();
  EXPECT_TRUE(actor->IsDead());
}

TEST_F(Commands, StartingACommandMakesItActiveWhileAnotherStillRuns) {
  auto* first = new BareMove(actor);
  auto* second = new BareMove(actor);
  actor->AddCommand(first);
  actor->AddCommand(second);
  first->Start(nullptr);
  // StartCommand takes the active slot but leaves BareMove's mode alone. So second is the active
  // command without running, and first is the one that AnyCommandActiveOtherThan(second) finds.
  EXPECT_TRUE(second->StartCommand());
  EXPECT_EQ(actor->GetActiveCommand(), second);
  EXPECT_TRUE(first->IsActive()) << "the old command keeps its state until someone stops it";
  EXPECT_TRUE(actor->AnyCommandActiveOtherThan(second));
  actor->StopAllCommands();
  EXPECT_FALSE(first->IsActive());
  EXPECT_EQ(first->GetAnimActor(), actor->GetAnimationActor());
}

}  // namespace
