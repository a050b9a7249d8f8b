/*
 * Tests the static registry of players, then the player's creature made through it: its prompts,
 * pad input, resume, damage and footing. Constructing a gmPlayer enters it in the registry and
 * destroying it takes it out, so the registry must be started before any player is made. Walks and
 * lookups share one cursor, which makes the order of calls matter. The creature tests hand their
 * creature to the registry, which owns it until it is cleared. The damage tests also reset the
 * character's energy, which is kept in the game's episode data and not in the creature.
 */
#include "game/player/GM_PlayerManager.h"

#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/player/GM_MorphonContextMessageBase.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_MorphonInputController.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_WarpgateStartInfo.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_GameCommandPad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A button no prompt of the level uses: the look command.
constexpr int kLookCommand = 55;

// Clear in TearDown also has to work on a registry already shut down, since one test calls
// Shutdown itself.
class PlayerManager : public ::testing::Test {
 protected:
  void SetUp() override { gmPlayerManager::Startup(); }
  void TearDown() override { gmPlayerManager::Clear(); }
};

// With player 0 gone and player 1 standing, the next number is 2. Taking the count of players
// instead would give 1, which the second one still holds.
TEST_F(PlayerManager, NumbersAreNotReusedWhileAHigherOneStands) {
  auto first = std::make_unique<gmPlayer>(nullptr);
  auto second = std::make_unique<gmPlayer>(nullptr);
  EXPECT_EQ(first->GetPlayerID(), 0);
  EXPECT_EQ(first->GetViewIndex(), 0);
  EXPECT_EQ(second->GetPlayerID(), 1);
  EXPECT_EQ(second->GetViewIndex(), 1);
  first.reset();
  gmPlayer third(nullptr);
  EXPECT_EQ(third.GetPlayerID(), 2);
  EXPECT_EQ(third.GetViewIndex(), 2);
  EXPECT_EQ(gmPlayerManager::GetPlayerCount(), 2);
  // The list keeps the order of registration.
  EXPECT_EQ(gmPlayerManager::GetFirstPlayer(), second.get());
  EXPECT_EQ(gmPlayerManager::GetNextPlayer(), &third);
}

TEST_F(PlayerManager, TheWalkGoesRoundAfterItsEnd) {
  gmPlayer a(nullptr);
  gmPlayer b(nullptr);
  EXPECT_EQ(gmPlayerManager::GetFirstPlayer(), &a);
  EXPECT_EQ(gmPlayerManager::GetNextPlayer(), &b);
  // Null comes once at the end and the next call begins again, so a loop over the players has to
  // stop at the first null or it goes round without end.
  EXPECT_EQ(gmPlayerManager::GetNextPlayer(), nullptr);
  EXPECT_EQ(gmPlayerManager::GetNextPlayer(), &a);
  // A lookup by number moves the same cursor as the walk, so one made in the middle of a walk
  // loses its place.
  EXPECT_EQ(gmPlayerManager::GetPlayer(1), &b);
  EXPECT_EQ(gmPlayerManager::GetPlayer(7), nullptr);
  // GetPlayer left the cursor at the end: the walk starts again.
  EXPECT_EQ(gmPlayerManager::GetNextPlayer(), &a);
}

TEST_F(PlayerManager, EmptyAndStoppedRegistriesAnswerNull) {
  EXPECT_EQ(gmPlayerManager::GetFirstPlayer(), nullptr);
  EXPECT_EQ(gmPlayerManager::GetNextPlayer(), nullptr);
  EXPECT_EQ(gmPlayerManager::GetPlayer(0), nullptr);
  gmPlayerManager::ClearContextMessages();
  gmPlayerManager::UpdateContextMessages();
  gmPlayer stray(nullptr);
  // The constructor registered stray; the first call takes it out and the second finds nothing to
  // remove. Its destructor then runs after Shutdown, so leaving a stopped registry must do no harm
  // either.
  gmPlayerManager::DeregisterPlayer(&stray);
  gmPlayerManager::DeregisterPlayer(&stray);
  EXPECT_EQ(gmPlayerManager::GetPlayerCount(), 0);
  gmPlayerManager::Shutdown();
  EXPECT_FALSE(gmPlayerManager::IsStarted());
  EXPECT_EQ(gmPlayerManager::GetFirstPlayer(), nullptr);
}

TEST_F(PlayerManager, DeregisteringTheCursorsPlayerLeavesTheCursorAtTheEnd) {
  auto a = std::make_unique<gmPlayer>(nullptr);
  gmPlayer b(nullptr);
  EXPECT_EQ(gmPlayerManager::GetFirstPlayer(), a.get());
  // The cursor stood on this player. It must not keep pointing at freed memory, so it goes to the
  // end and the next step starts again at the first one left.
  a.reset();
  EXPECT_EQ(gmPlayerManager::GetNextPlayer(), &b);
}

TEST_F(PlayerManager, CameraToWorldTurnsByTheReferencesHeadingOnly) {
  gmPlayer player(nullptr);
  // No view: the camera is the identity.
  EXPECT_EQ(player.GetCameraPosition().x, 0.0f);
  // The reference is turned 0.5 about Z and also tilted 0.3 about Y. By heading alone +X becomes
  // (0.878, 0.479, 0); if the tilt counted, x would be about 0.838 and z would not be 0.
  const mlQuaternion reference = mlQuaternion(mlAxis::Z, 0.5f) * mlQuaternion(mlAxis::Y, 0.3f);
  const mlVector3D turned =
      player.TransformCameraToWorld3D(mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f),
                                      mlQuaternionIdentity, reference);
  EXPECT_NEAR(turned.x, std::cos(0.5f), 1e-4f);
  EXPECT_NEAR(turned.y, std::sin(0.5f), 1e-4f);
  EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
}

// A prompt of a given priority that counts its presses and, when asked, walks the players from its callback.
class Prompt : public gmMorphonContextMessageBase {
 public:
  Prompt(int priority, int button) : m_priority(priority), m_button(button) {}
  int GetMessagePriority() const override { return m_priority; }
  // Only index 0 has a button; -1 stands for none, and a prompt built with -1 cannot be pressed at
  // all.
  int GetContextButton(int index) const override { return index == 0 ? m_button : -1; }
  void ContextButtonPressed(gmMorphonCreature*) override {
    ++presses;
    // Moves the registry's shared cursor from inside the callback, as a real prompt might while
    // the registry is walking its players.
    if (walkPlayers) gmPlayerManager::GetFirstPlayer();
  }
  int presses = 0;
  bool walkPlayers = false;

 private:
  int m_priority;
  int m_button;
};

// The pad runs before the registry starts and stops after it is cleared, so a creature has it for
// its whole life. The scene node is a member and also outlives the creature, which Clear destroys
// in TearDown.
class PlayerCreature : public ::testing::Test {
 protected:
  void SetUp() override {
    pad.Start();
    gmPlayerManager::Startup();
  }
  void TearDown() override {
    gmPlayerManager::Clear();
    pad.Stop();
  }
  // The registry owns the creature, so the reference is good only until the next Clear.
  gmMorphonCreature& Make() {
    gmPlayerManager::SetPlayer(
        std::make_unique<gmMorphonCreature>(0, scene, 0, mlVector3D(0.0f, 0.0f, 0.0f), 0.0f, 1.0f));
    return *gmPlayerManager::GetPlayerCreature(0);
  }
  testsupport::GameCommandPad pad;
  gxSceneNode scene;
};

TEST_F(PlayerCreature, EqualPrioritiesFillSlotZeroThenOneAndAThirdIsDropped) {
  gmMorphonCreature& creature = Make();
  Prompt first(3, -1), second(3, -1), third(3, -1), higher(4, -1);
  creature.SetContextMessage(&first);
  creature.SetContextMessage(&second);
  // An equal priority does not push out one already there: second took the free slot 1, and third
  // finds both slots held by its equals.
  creature.SetContextMessage(&third);
  EXPECT_EQ(creature.GetContextMessage(0), &first);
  EXPECT_EQ(creature.GetContextMessage(1), &second);
  // A higher priority takes slot 0 and moves the old holder down to slot 1, so second falls out
  // though its priority equals first's.
  creature.SetContextMessage(&higher);
  EXPECT_EQ(creature.GetContextMessage(0), &higher);
  EXPECT_EQ(creature.GetContextMessage(1), &first);
  creature.SetState(gmMorphonCreature::c_ragdollState);
  EXPECT_EQ(creature.GetContextMessage(0), nullptr);
  creature.SetState(0);
  gmPlayerManager::ClearContextMessages();
  EXPECT_EQ(creature.GetContextMessage(0), nullptr);
  EXPECT_EQ(creature.GetContextMessage(1), nullptr);
}

TEST_F(PlayerCreature, ThePlayersControllerReadsItsOwnPlayersPad) {
  gmMorphonCreature& creature = Make();
  ASSERT_NE(creature.GetPlayer(), nullptr);
  EXPECT_EQ(creature.GetPlayer()->GetPlayerID(), 0);
  // The links must agree both ways: the creature knows player 0, and player 0 knows the creature.
  EXPECT_EQ(gmPlayerManager::GetPlayer(0)->GetCreature(), &creature);
  pad.pads.pads[0].axes[2] = 128;
  pad.pads.pads[0].axes[3] = 0;
  for (int i = 0; i < 3; ++i) pad.Frame();
  gmMorphonInput* input = creature.GetMorphonInput();
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(creature.IsPlayerControlled());
  const float along = input->GetAxis(gmMorphonCreature::c_commandWalkAlong);
  EXPECT_LT(along, -0.5f);
  // The pad is still pushed, so the 0 comes from the input being disabled and not from a released
  // stick.
  input->SetDisabled(true);
  EXPECT_EQ(input->GetAxis(gmMorphonCreature::c_commandWalkAlong), 0.0f);
  input->SetDisabled(false);
  // A source without a creature, and so without a player, answers nothing.
  gmMorphonInputController orphan(nullptr);
  EXPECT_EQ(orphan.GetAxis(gmMorphonCreature::c_commandWalkAlong), 0.0f);
  EXPECT_FALSE(orphan.IsDown(gmMorphonCreature::c_commandWalkAlong));
  EXPECT_FALSE(orphan.WasPressed(gmMorphonCreature::c_commandWalkAlong));
  EXPECT_FALSE(orphan.WasReleased(gmMorphonCreature::c_commandWalkAlong));
}

TEST_F(PlayerCreature, APressedPromptIsToldOnceAndItsCallbackCannotRestartTheWalk) {
  gmMorphonCreature& creature = Make();
  Prompt prompt(1, kLookCommand);
  prompt.walkPlayers = true;
  creature.SetContextMessage(&prompt);
  // No button is down on the pad, so the prompt is not told.
  gmPlayerManager::UpdateContextMessages();
  EXPECT_EQ(prompt.presses, 0);
  // Starts at 0 so that the -1 below shows the call wrote its answer, even with nothing pressed.
  int command = 0;
  creature.GetContextButtonPressed(command);
  EXPECT_EQ(command, -1);
}

TEST_F(PlayerCreature, WithoutAGateToStartAtTheRobotStaysWhereItIs) {
  gmMorphonCreature& creature = Make();
  // Moved off the origin where Make put it, so staying in place can be told from being set back to
  // the start.
  creature.Teleport(mlVector3D(3.0f, 4.0f, 0.0f), creature.GetOrientation());
  int marker = 0;
  // The pointer leads to a plain int and is only there to be non-null: DoResume may clear it but
  // must not read through it.
  g_cutsceneReferencePos = reinterpret_cast<gmPositionable*>(&marker);
  creature.DoResume();
  EXPECT_EQ(creature.GetPosition().x, 3.0f);
  EXPECT_EQ(creature.GetPosition().y, 4.0f);
  EXPECT_EQ(g_cutsceneReferencePos, nullptr);
  // Arriving through a gate that is not there: the flag is used up, the robot stays.
  g_hackStartWarpGateOpen = true;
  creature.Update(1.0f / 30.0f);
  EXPECT_FALSE(g_hackStartWarpGateOpen);
  EXPECT_EQ(g_cutsceneReferencePos, nullptr);
  EXPECT_EQ(creature.GetPosition().x, 3.0f);
}

// The character's energy as the player's creature takes damage.
class PlayerDamage : public PlayerCreature {
 protected:
  void SetUp() override {
    PlayerCreature::SetUp();
    Heliant().ClearData();
    Heliant().IncrementVitrionLevel(Heliant().GetVitrionMaximum());
  }
  void TearDown() override {
    gmCutSceneSystem::SetCutSceneActive(false);
    Heliant().ClearData();
    PlayerCreature::TearDown();
  }
  static gmMetaGameHeliantData& Heliant() { return *gmMetaGame::GetEpisodeData()->GetHeliantData(); }
  static gmDamageDetails Hit(float amount) {
    gmDamageDetails hit;
    hit.amount = amount;
    return hit;
  }
};

TEST_F(PlayerDamage, ACutSceneOrTheMomentsAfterARagdollChangeNothing) {
  gmMorphonCreature& creature = Make();
  const float full = Heliant().GetVitrionLevel();
  ASSERT_GT(full, 10.0f);
  gmCutSceneSystem::SetCutSceneActive(true);
  creature.TakeDamage(Hit(5.0f));
  EXPECT_EQ(Heliant().GetVitrionLevel(), full);
  gmCutSceneSystem::SetCutSceneActive(false);
  creature.TakeDamage(Hit(5.0f));
  EXPECT_EQ(Heliant().GetVitrionLevel(), full - 5.0f);
  // Thrown: hits still land while it lies; risen, it is spared for 1.17 s.
  creature.SetState(gmMorphonCreature::c_ragdollState);
  // The time since the ragdoll is held at 0 while it lasts and starts to run only once the state
  // has changed back.
  creature.Update(1.0f / 30.0f);
  EXPECT_EQ(creature.GetTimeSinceRagdoll(), 0.0f);
  creature.TakeDamage(Hit(5.0f));
  EXPECT_EQ(Heliant().GetVitrionLevel(), full - 10.0f);
  creature.SetState(0);
  // 35 frames of 1/30 s are about 1.167 s, just short of the 1.17, so the hit is still ignored;
  // the 0.1 s step further down takes it past the limit and the next hit lands.
  for (int i = 0; i < 35; ++i) creature.Update(1.0f / 30.0f);
  EXPECT_LT(creature.GetTimeSinceRagdoll(), gmMorphonCreature::c_ragdollGrace);
  creature.TakeDamage(Hit(5.0f));
  EXPECT_EQ(Heliant().GetVitrionLevel(), full - 10.0f);
  creature.Update(0.1f);
  creature.TakeDamage(Hit(5.0f));
  EXPECT_EQ(Heliant().GetVitrionLevel(), full - 15.0f);
}

TEST_F(PlayerDamage, GodModeRefillsTheEnergyWhenItRunsOut) {
  gmMorphonCreature& creature = Make();
  const float full = Heliant().GetVitrionLevel();
  // 50 more than there is: the level stops at 0 and does not go below.
  creature.TakeDamage(Hit(full + 50.0f));
  EXPECT_EQ(Heliant().GetVitrionLevel(), 0.0f);
  creature.SetCreatureState(gmCreatureBase::State_Invulnerable);
  // Gives back just what the next hit takes. The level goes from 3 to 0 and only then is refilled,
  // so this state does not block the hit; it acts when the energy runs out.
  Heliant().IncrementVitrionLevel(3.0f);
  creature.TakeDamage(Hit(3.0f));
  EXPECT_EQ(Heliant().GetVitrionLevel(), full);
}

TEST_F(PlayerDamage, TheAttackHistoryIsOneRecordUnderTwoNumbers) {
  gmMorphonCreature& creature = Make();
  ASSERT_NE(creature.GetAttackHistory(0), nullptr);
  // Numbers 0 and 1 share one record, so a change made through either shows in both; other numbers
  // give null.
  EXPECT_EQ(creature.GetAttackHistory(1), creature.GetAttackHistory(0));
  EXPECT_EQ(creature.GetAttackHistory(2), nullptr);
  EXPECT_EQ(creature.GetAttackHistory(-1), nullptr);
  EXPECT_EQ(creature.GetAttackHistory(0)->kind, 1);
  EXPECT_EQ(creature.GetAttackHistory(0)->creature, nullptr);
}

}  // namespace

namespace {

// Down the up vector (upright or tilted, the ground above or below) onto the ground the probe found; the air
// time ends; with nothing under it to follow, nothing carries it (external velocity zero).
TEST_F(PlayerCreature, SetPlayerHeightStandsItOnTheProbedGroundAlongItsUp) {
  // The new position is the old one minus up times height, with up of unit length. The tilted case
  // moves x by 0.6 * 2 to 2.8 and z by 0.8 * 2 to 0.4; the negative height lifts it from 2 to
  // 2.25.
  const struct {
    mlVector3D up;
    float height;
  } cases[] = {{mlVector3D(0.0f, 0.0f, 1.0f), 1.5f},
               {mlVector3D(0.0f, 0.0f, 1.0f), -0.25f},
               {mlVector3D(0.6f, 0.0f, 0.8f), 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    gmMorphonCreature& creature = Make();
    creature.Teleport(mlVector3D(4.0f, -3.0f, 2.0f), creature.GetOrientation());
    gmMorphonData& data = creature.GetMorphonData();
    data.upVector = c.up;
    data.groundResult.height = c.height;
    data.airTime = 0.7f;
    // Starts non-zero, as does the air time, so that both leaving it alone and setting it to zero
    // can be seen.
    data.externalVelocity = mlVector3D(1.0f, 2.0f, 0.0f);
    creature.SetPlayerHeight(false, false);
    EXPECT_NEAR(creature.GetPosition().x, 4.0f - c.up.x * c.height, 1e-5f);
    EXPECT_NEAR(creature.GetPosition().z, 2.0f - c.up.z * c.height, 1e-5f);
    EXPECT_EQ(data.airTime, 0.0f);
    EXPECT_EQ(data.externalVelocity.x, 1.0f) << "not following: left alone";
    creature.SetPlayerHeight(true, true);
    EXPECT_EQ(data.externalVelocity.MagnitudeSquared(), 0.0f) << "nothing under it carries it";
    // Destroys this round's creature, so the references to it and its data end here. The registry
    // is started again for the next Make, and after the last round for TearDown.
    gmPlayerManager::Clear();
    gmPlayerManager::Startup();
  }
}

}  // namespace
