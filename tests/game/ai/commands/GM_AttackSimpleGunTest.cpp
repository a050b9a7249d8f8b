/*
 * Drives a simple gun attack one update at a time and checks which calls reach the weapons, and
 * when, from the logs the weapons keep. An attack waits for its weapon to be ready and, with a
 * firing animation, for the release time in the clip, then fires its shots and ends by resetting
 * the weapons. A test that starts a gun registers it with the test actor first, and the actor then
 * owns it. Animation time comes in through the actor's mixer, and hits through the soldier's
 * knowledge model.
 */
#include "game/ai/commands/GM_AttackSimpleGun.h"

#include "game/actors/animation/GM_MeleeHitReaction.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_AttackNull.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using tsCommand::Soldier;

// A simple gun on the test actor with two actor weapons of the test weapon type, lent by a manager of
// recording weapons.
class SimpleGun : public tsCommand::Fixture {
 protected:
  // The manager gets two weapons because two actor weapons draw on it at Initialise, which comes
  // after the manager is registered and the weapon type is set. The gun stays a bare pointer: the
  // actor takes it over at AddCommand, and a test that does not register it has to delete it.
  SimpleGun() : actor(Make()), soldier(actor) {
    for (int i = 0; i < 2; ++i) manager.AddWeapon(new gmWeaponBase2);
    weapons.SetWeaponManager(gmWeaponTypes::WeaponType_TestWeapon, &manager);
    for (auto& w : actorWeapons) {
      w = std::make_unique<gmActorWeapon>(&actor);
      w->GetSetup()->weaponType = gmWeaponTypes::WeaponType_TestWeapon;
      w->Initialise(&soldier, actor.GetAnimationActor()->GetNodeData(0));
    }
    gun = new gmAttackSimpleGun(&actor);
    gun->GetSetup()->weapons[0] = actorWeapons[0].get();
    gun->GetSetup()->weapons[1] = actorWeapons[1].get();
  }
  ~SimpleGun() override {
    for (auto& w : actorWeapons) w.reset();
  }
  std::vector<std::string>& Calls(int i) { return actorWeapons[i]->GetWeapon()->calls; }
  // Updates the gun (and the mixer first) n times.
  void Run(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) {
      // The gun then sees the clip's time of this same step and not of the one before; without a
      // mixer just the gun is updated.
      if (actor.GetMixer() != nullptr) actor.GetMixer()->UpdateAnimation(dt);
      gun->Update(dt);
    }
  }

  gmWeaponSystem2 weapons;
  gmWeaponManagerBase2 manager;
  tsCommand::Actor& actor;
  Soldier soldier;
  std::unique_ptr<gmActorWeapon> actorWeapons[2];
  gmAttackSimpleGun* gun = nullptr;
};

using Log = std::vector<std::string>;

// The first volley leaves in update 3 and the others four updates apart, at 3 + 4 = 7 and 7 + 4 =
// 11. The 14 updates leave three more for the attack to end in.
TEST_F(SimpleGun, WithoutAFiringAnimationAVolleyLeavesEveryFourthUpdateFromBothWeapons) {
  gun->GetSetup()->shotCount = 3;
  gun->GetSetup()->weaponCount = 2;
  actor.AddCommand(gun);
  EXPECT_FALSE(gun->IsActive());
  EXPECT_TRUE(gun->Start());
  EXPECT_EQ(actor.GetActiveCommand(), gun);
  EXPECT_FALSE(gun->Start()) << "already active";
  EXPECT_EQ(gun->GetShotsLeft(), 3);
  std::vector<int> fired;
  for (int update = 1; update <= 14; ++update) {
    const size_t before = Calls(0).size();
    Run(1);
    // The reset at the end lengthens the log too, so an update counts as a firing one only if the
    // newest entry is a shot.
    if (Calls(0).size() > before && Calls(0).back() == "Fire") fired.push_back(update);
    EXPECT_EQ(Calls(0).size(), Calls(1).size()) << "both weapons fire in the same update";
  }
  EXPECT_EQ(fired, (std::vector<int>{3, 7, 11}));
  EXPECT_FALSE(gun->IsActive());
  EXPECT_EQ(Calls(0), (Log{"Fire", "Fire", "Fire", "Reset"})) << "ended by a snap stop, which resets the weapons";
}

// An actor weapon whose readiness the test sets and whose questions it counts.
class AskedWeapon : public gmActorWeapon {
 public:
  using gmActorWeapon::gmActorWeapon;
  bool IsReadyToFire() override {
    ++asked;
    return ready;
  }
  bool ready = true;
  int asked = 0;
};

TEST_F(SimpleGun, OnlyTheFirstWeaponIsAskedWhetherItIsReady) {
  // The manager was given just two weapons, and both are out with the fixture's pair until these
  // resets free them for first and second.
  actorWeapons[0].reset();  // their weapons back to the manager
  actorWeapons[1].reset();
  AskedWeapon first(&actor);
  AskedWeapon second(&actor);
  for (AskedWeapon* w : {&first, &second}) {
    w->GetSetup()->weaponType = gmWeaponTypes::WeaponType_TestWeapon;
    w->Initialise(&soldier, actor.GetAnimationActor()->GetNodeData(0));
  }
  gun->GetSetup()->weapons[0] = &first;
  gun->GetSetup()->weapons[1] = &second;
  gun->GetSetup()->weaponCount = 2;
  gun->GetSetup()->shotCount = 1;
  actor.AddCommand(gun);
  first.ready = false;
  second.ready = true;
  gun->Start();
  Run(6);
  EXPECT_EQ(first.GetWeapon()->calls, Log{}) << "the first is not ready: nobody fires";
  EXPECT_EQ(second.GetWeapon()->calls, Log{});
  first.ready = true;
  second.ready = false;
  // Three updates are enough for the single shot but not for the reset that ends the attack, hence
  // a log of just Fire.
  Run(3);
  EXPECT_EQ(first.GetWeapon()->calls, Log{"Fire"});
  EXPECT_EQ(second.GetWeapon()->calls, Log{"Fire"}) << "fires with the first, though not ready itself";
  EXPECT_EQ(second.asked, 0);
  EXPECT_GT(first.asked, 0);
  // The gun's setup points at the two locals, so the attack is ended while they still exist.
  gun->SnapStop();
}

TEST_F(SimpleGun, AShotCountOfNoneEndsInTheFirstUpdateUnfired) {
  // Each count gets a gun of its own that ends with one reset, which makes two entries in the
  // shared log.
  for (int count : {-1, 0}) {
    auto* g = new gmAttackSimpleGun(&actor);
    g->GetSetup()->shotCount = count;
    g->GetSetup()->weapons[0] = actorWeapons[0].get();
    actor.AddCommand(g);
    EXPECT_TRUE(g->Start());
    g->Update(0.1f);
    EXPECT_FALSE(g->IsActive()) << count;
  }
  EXPECT_EQ(Calls(0), (Log{"Reset", "Reset"})) << "unfired; ending resets the weapons";
  delete gun;
}

TEST_F(SimpleGun, AChargeFiresAtItsStartHoldsTheAnimationAndReleasesAtTheTrigger) {
  gmAttackSimpleGunSetup& s = *gun->GetSetup();
  s.fireAnim = tsCommand::Fire;
  s.releaseTime = 0.25f;
  s.chargeTime = 0.3f;
  s.shotCount = 1;
  actor.AddCommand(gun);
  gun->Start();
  gmAnimationMixer* mixer = actor.GetMixer();
  Run(2);  // shoot loop, then ready: the animation starts and the charge fires
  EXPECT_EQ(Calls(0), Log{"Fire"});
  Run(1);  // the animation held
  EXPECT_FLOAT_EQ(mixer->GetPlaybackSpeed(tsCommand::Fire), 0.0f);
  const float held = mixer->GetTime(tsCommand::Fire);
  Run(2);
  EXPECT_FLOAT_EQ(mixer->GetTime(tsCommand::Fire), held) << "stands still while charging";
  EXPECT_EQ(Calls(0), Log{"Fire"});
  int updates = 0;
  while (Calls(0).size() == 1 && updates < 30) {
    Run(1);
    ++updates;
  }
  EXPECT_EQ(Calls(0), (Log{"Fire", "UnFire 0.0"}));
  EXPECT_FLOAT_EQ(mixer->GetPlaybackSpeed(tsCommand::Fire), 1.0f);
  EXPECT_GE(mixer->GetTime(tsCommand::Fire), 0.25f - 1e-4f);
  Run(20);
  EXPECT_FALSE(gun->IsActive());
}

TEST_F(SimpleGun, AHitAwaitingTheReleaseInterruptsTheVolleyWhichIsTriedAgain) {
  gmAttackSimpleGunSetup& s = *gun->GetSetup();
  s.fireAnim = tsCommand::Fire;
  // The three updates before the hit cover at most 0.3 s, so the release at 0.5 s is still ahead
  // when it arrives.
  s.releaseTime = 0.5f;
  s.shotCount = 2;
  s.recoveryAnim = -1;
  gmMeleeHitReaction reaction(&actor);
  reaction.SetHitAnimID(tsCommand::Hit);
  actor.meleeHit = &reaction;
  actor.AddCommand(gun);
  gun->Start();
  Run(3);  // loop, ready, waiting for the release at 0.5 s
  ASSERT_EQ(gun->GetMode(), &gmAttackSimpleGun::Mode_AwaitReleaseTrigger);
  // The hit is reported through the knowledge model alone. The waiting gun finds it there, plays
  // the reaction and clears the report, so that one hit does not set off a second reaction.
  soldier.GetKnowledgeModel()->m_damageKnowledge.flags |= gmCreatureDamageKnowledge::c_flagBigHit;
  Run(1);
  EXPECT_EQ(gun->GetMode(), &gmAttackSimpleGun::Mode_HitReaction);
  EXPECT_TRUE(Calls(0).empty()) << "no shot";
  EXPECT_EQ(gun->GetShotsLeft(), 2);
  EXPECT_TRUE(actor.GetMixer()->IsPlaying(tsCommand::Hit));
  EXPECT_FALSE(soldier.GetKnowledgeModel()->NeedToReactToAttack(false)) << "the report is consumed";
  int updates = 0;
  while (gun->GetMode() == &gmAttackSimpleGun::Mode_HitReaction && updates < 40) {
    Run(1);
    ++updates;
  }
  EXPECT_EQ(gun->GetMode(), &gmAttackSimpleGun::Mode_AwaitWeaponReadyToFire) << "retried";
  Run(40);
  EXPECT_EQ(Calls(0), (Log{"Fire", "Fire", "Reset"}));
  // The reaction is a local and the actor outlives it, so the pointer is taken back before it
  // dangles.
  actor.meleeHit = nullptr;
}

TEST_F(SimpleGun, AFiringAnimationWithoutATriggerIsFatalAndTheNullAttackIsNeverActive) {
  gmAttackSimpleGun broken(&actor);
  broken.GetSetup()->fireAnim = 99;
  // The exit happens in a child process, so the test goes on in its own; broken is a local and is
  // not handed to the actor.
  EXPECT_EXIT(broken.Initialise(), ::testing::ExitedWithCode(1), "Generic fatal error");
  auto* none = new gmAttackNull(&actor);
  actor.AddCommand(none);
  EXPECT_TRUE(none->Start());
  EXPECT_EQ(actor.GetActiveCommand(), none);
  EXPECT_FALSE(none->IsActive());
  delete gun;
}

}  // namespace
