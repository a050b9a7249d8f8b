// The sentry drone on a running creature system, driven by hand: the alarm with and without a call for help
// (the flare and the generators' trigger only when "CallForHelpFrequency" is above 0), the links that keep
// their gaps, the pushes that do a third of their damage away from the attacker and nothing without one, the
// pulse's stun, the laser's bursts and pauses, and the pivot search that feeds the beam's length.
#include "game/enemies/others/GM_ActorSentryDrone.h"
#include "game/enemies/others/GM_CreatureSentryDrone.h"

#include "game/actors/GM_CreatureSystem.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/actors/spawning/GM_CreatureGeneratorBase.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_Command_FlyToPositionStayingCloseToGround2.h"
#include "game/enemies/behaviours/GM_SearchCommand_Pivot.h"
#include "game/ai/commands/GM_Command_TriggerLinkedCreatures.h"
#include "game/ai/commands/GM_SignalFlareCommand.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "tests/game/actors/TS_CreatureLife.h"
#include "tests/game/weapons/TS_BeamTargets.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SampleFigure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sentryDroneTest {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Each Type entry gives a creature type's fields with their defaults, and a test's own Fields are
// set over them in Sentry(). The defaults of 0 for "CallForHelpFrequency" and "EMPStunTime" mean
// that a test which names neither gets a drone that calls nobody. Health 90 leaves the drone alive
// after the 30-point hits below.
std::string DroneDictionary() {
  return tsActors::Dictionary(
      tsActors::Type("CreatureSentryDrone", "\t\tInteger \"False\" \"Health\" 90 \"\"\n"
                                            "\t\tFloat \"False\" \"SuspensionRange\" 5000 \"\"\n"
                                            "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                                            "\t\tInteger \"False\" \"CallForHelpFrequency\" 0 \"\"\n"
                                            "\t\tInteger \"False\" \"EMPStunTime\" 0 \"\"\n"
                                            "\t\tLinkArray \"False\" \"Links\" 0 \"\"\n"
                                            "\t\tBool \"False\" \"Generate\" true \"\"\n") +
      tsActors::Type("CreatureGenerator", "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                                          "\t\tLinkArray \"False\" \"Links\" 0 \"\"\n"
                                          "\t\tBool \"False\" \"Generate\" true \"\"\n") +
      tsActors::Type("GlobalCreatureData", "\t\tFloat \"False\" \"SentryDrone_SignalFlareDelay\" 0 \"\"\n"));
}

class Drone : public tsCreatureLife::CreatureLifeWithOwnRandom<Drone> {
 protected:
  void SetUp() override {
    CreatureLifeWithOwnRandom::SetUp();
    // The capacity and the dictionary are both in place before Sentry() starts the creature
    // system, which makes the drone from them.
    gmActorPoolManager::SetPoolCapacity("gmActorSentryDrone", 4);
    Dictionary(DroneDictionary());
  }
  // Drone 1 (with `fields`) 400 from the player at the origin (beyond its sight), generator 5 nearer.
  gmCreatureSentryDrone& Sentry(const Fields& fields = {}) {
    Fields own = {{"Position", "400 0 0"}};
    own.insert(own.end(), fields.begin(), fields.end());
    // Generator 5 is placed in every level started here, whether or not the drone links to it, so
    // a "Links" field that names 5 finds a creature.
    Start({{"CreatureGenerator", 5, {{"Position", "60 0 0"}}}, {"CreatureSentryDrone", 1, own}});
    // Body() dereferences the drone's actor without a check, so the drone must have its body by
    // the end of these updates.
    for (int i = 0; i < 3; ++i) gmCreatureSystem::Update(0.1f);
    auto* drone = dynamic_cast<gmCreatureSentryDrone*>(gmCreatureSystem::FindCreature(1));
    // An ASSERT_ macro can only stand in a function returning void, so this helper reports a
    // missing drone with EXPECT_NE.
    EXPECT_NE(drone, nullptr);
    gmCreatureMessageManager::Startup();
    // Back on patrol, unaware, whatever its first looks found.
    drone->GetKnowledgeModel()->m_awareness = gmKnowledgeModel::Awareness_Unaware;
    // The plan goes as well as the awareness: the tests count the actions in the plan, and any
    // left from the first three updates would be counted too.
    drone->ClearPlan(false);
    drone->SetStateFlagExclusive(gmCreatureAI::AISTATE_PATROL);
    drone->SetCurrentGoal(AIGOAL_PATROL, nullptr, false);
    return *drone;
  }
  // The cast gives null for an actor of another type, and the result is dereferenced at once. The
  // reference must not be used after gmCreatureSystem::Shutdown(), which the looping tests call at
  // the end of each round.
  static gmActorSentryDrone& Body(gmCreatureSentryDrone& drone) { return *dynamic_cast<gmActorSentryDrone*>(drone.GetActor()); }
  // Copies the action types in plan order, index 0 first, so that a test can check both the order
  // and the number of the steps.
  static std::vector<gmAIActionType> Plan(const gmCreatureAI& creature) {
    std::vector<gmAIActionType> plan;
    for (int i = 0; i < creature.GetPlanSize(); ++i) plan.push_back(creature.GetActionInPlanAt(static_cast<unsigned>(i))->GetType());
    return plan;
  }
};

// Runs the alarm on a fresh drone for each case. With no frequency set, or 0, the plan holds the
// wait alone. With 1 it holds three actions, the wait still first, so that the call for help comes
// after the delay.
TEST_F(Drone, AnAlarmedDroneCallsForHelpOnlyWhenItsFrequencyIsAboveZero) {
  struct Case {
    const char* frequency;
    std::size_t planSize;
  };
  for (const Case& c : {Case{"", 1}, Case{"0", 1}, Case{"1", 3}}) {
    SCOPED_TRACE(c.frequency);
    Fields fields;
    // A case with no characters adds no field at all, so it tests the dictionary's default of 0,
    // where the "0" case sets the same value openly.
    if (*c.frequency != '\0') fields.push_back({"CallForHelpFrequency", c.frequency});
    gmCreatureSentryDrone& drone = Sentry(fields);
    ASSERT_FALSE(drone.IsAlarmed());
    drone.ClearPlan(false);
    drone.GetKnowledgeModel()->m_awareness = gmKnowledgeModel::Awareness_Aware;
    drone.UpdateDecisionLogic(0.1f);
    EXPECT_TRUE(drone.IsAlarmed());
    EXPECT_EQ(drone.GetCurrentGoalType(), AIGOAL_ATTACK_FROM_COVER);
    EXPECT_FALSE(drone.IsStateFlagSet(gmCreatureAI::AISTATE_PATROL | gmCreatureAI::AISTATE_SEARCH));
    const std::vector<gmAIActionType> plan = Plan(drone);
    ASSERT_EQ(plan.size(), c.planSize);
    EXPECT_EQ(plan[0], AIACTION_WAIT) << "the flare's delay first";
    // The two getters return different pointer types, so the strafe command is cast to the base
    // type to compare them as the same object.
    EXPECT_EQ(Body(drone).GetMoveCommand(), static_cast<gmCommandBase*>(Body(drone).GetStrafeCommand())) << "it strafes now";
    // The rule runs once: a second look leaves the plan alone.
    drone.UpdateDecisionLogic(0.1f);
    // The bound is "at most" because the second look may already have finished an action. What
    // must not happen is a second alarm adding its steps, which with frequency 1 would take the
    // plan past 3.
    EXPECT_LE(Plan(drone).size(), c.planSize);
    // Each round starts the system again through Sentry(), so it is shut down here first. The
    // drone and its body are not used past this point.
    gmCreatureSystem::Shutdown();
  }
}

// The message is the only thing in a round that can tell the drone of the player: awareness is set
// to unaware just before it is sent. The quiet drone at the end takes the same steps without a
// message and must stay unalarmed.
TEST_F(Drone, AnAttackAProjectileOrAnImpactAlarmsItAndTeachesItWhereThePlayerIs) {
  for (auto type : {gmCreatureMessage::MSG_PROJECTILE, gmCreatureMessage::MSG_IMPACT}) {
    gmCreatureSentryDrone& drone = Sentry();
    gmKnowledgeModel* knows = drone.GetKnowledgeModel();
    knows->m_awareness = gmKnowledgeModel::Awareness_Unaware;
    gmCreatureMessageManager::SendMessage(&drone, type, nullptr);
    drone.UpdateDecisionLogic(0.1f);
    EXPECT_TRUE(drone.IsAlarmed()) << type;
    EXPECT_EQ(knows->GetAttentionLevel(), gmKnowledgeModel::Awareness_Aware) << type;
    gmCreatureSystem::Shutdown();
  }
  gmCreatureSentryDrone& quiet = Sentry();
  quiet.GetKnowledgeModel()->m_awareness = gmKnowledgeModel::Awareness_Unaware;
  quiet.UpdateDecisionLogic(0.1f);
  EXPECT_FALSE(quiet.IsAlarmed()) << "nothing heard, nothing seen";
}

TEST_F(Drone, ItsLinksKeepAGapWhereNoCreatureAnswers) {
  // The first number is the count and the rest are object ids: "3 5 77 5" is three links, to 5, 77
  // and 5. The unanswered 77 keeps its slot as null and the repeated 5 is kept too, so an index in
  // the list matches the place in the field. Code that walks the list has to expect null entries.
  gmCreatureSentryDrone& drone = Sentry({{"Links", "3 5 77 5"}});
  const std::vector<gmCreatureBase*>& links = *drone.GetCreaturesToTrigger();
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0], gmCreatureSystem::FindCreature(5));
  EXPECT_NE(links[0], nullptr);
  EXPECT_EQ(links[1], nullptr) << "object 77 is no creature";
  EXPECT_EQ(links[2], links[0]);
}

TEST_F(Drone, PushesDoAThirdOfTheirDamageOnlyWithAnAttackerBesideIt) {
  // One hit of 30 on a fresh drone, and the health it should cost.
  struct Case {
    const char* name;
    int hitType;
    int attacker;  // 0 none, 1 the player beside it, 2 the player straight above it
    float lost;
  };
  // A third of 30 is 10, which the pushes 0x4 and 0x40 cost with the player to one side. Without
  // an attacker 0x2 and 0x80 cost nothing. Hit type 0x1 is no push and costs the whole 30.
  const Case cases[] = {
      {"PushNoAttacker", 0x2, 0, 0.0f},     {"LaunchNoAttacker", 0x80, 0, 0.0f},
      {"PushFromBeside", 0x4, 1, 10.0f},    {"KnockFromBeside", 0x40, 1, 10.0f},
      {"PushFromAbove", 0x2, 2, 0.0f},      {"ShotFromBeside", 0x1, 1, 30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gmCreatureSentryDrone& drone = Sentry();
    gmActorSentryDrone& body = Body(drone);
    gmMorphonCreature* robot = gmPlayerManager::GetPlayerCreature(0);
    ASSERT_NE(robot, nullptr);
    // The drone is put 20 above the player with the same x and y, so there is no sideways
    // direction from attacker to drone to push along. In the "beside" cases it stays where it
    // started, about 400 along x: what counts there is the sideways offset, not closeness.
    if (c.attacker == 2) body.SetPosition(robot->GetPosition() + mlVector3D(0.0f, 0.0f, 20.0f));
    gmDamageDetails hit;
    hit.hitType = c.hitType;
    hit.amount = 30.0f;
    hit.weaponType = 16;
    hit.attacker = c.attacker != 0 ? robot : nullptr;
    const float before = body.GetHealth();
    drone.TakeDamage(hit);
    EXPECT_NEAR(before - body.GetHealth(), c.lost, 1e-3f);
    gmCreatureSystem::Shutdown();
  }
}

// Hit type 0x100 is the pulse. A stun time of 0 must still set the stunned flag and plan both the
// hit animation and the wait, so zero shortens the stun but does not switch it off.
TEST_F(Drone, APulseStunsItForItsStunTimeAfterTheHitAnimationEvenForZeroSeconds) {
  for (const char* stun : {"0", "3"}) {
    gmCreatureSentryDrone& drone = Sentry({{"EMPStunTime", stun}});
    // Emptied first, so that the two actions counted below can only come from the hit.
    drone.ClearPlan(false);
    gmDamageDetails pulse;
    pulse.hitType = 0x100;
    pulse.amount = 1.0f;
    pulse.weaponType = 16;
    pulse.attacker = gmPlayerManager::GetPlayerCreature(0);
    drone.TakeDamage(pulse);
    EXPECT_TRUE(drone.IsStateFlagSet(gmCreatureSentryDrone::c_stunnedFlag)) << stun;
    const std::vector<gmAIActionType> plan = Plan(drone);
    ASSERT_EQ(plan.size(), 2u) << stun;
    EXPECT_EQ(plan[0], AIACTION_SIMPLE_ANIM) << "\"HIT\" first";
    EXPECT_EQ(plan[1], AIACTION_WAIT);
    gmCreatureSystem::Shutdown();
  }
}

TEST(DroneLaser, BurstsOfTwoAQuarterSecondApartThenPausesOfOneToThreeSeconds) {
  // One question put to the burst rule: the time since the last shot, the random draw from 0 to 1
  // that sets the length of a pause, and the answer expected.
  struct Step {
    float since;  // seconds since the last shot when asked
    float draw;
    bool fires;
  };
  // From its placing (never shot: the first shot at once), a burst, a pause of 1 s (draw 0), a burst, a pause
  // of 3 s (draw 1).
  const Step steps[] = {{gmActorSentryDrone::c_never, 0.0f, true}, {0.2f, 0.0f, false}, {0.25f, 0.0f, true},
                        {0.25f, 0.0f, false}, {0.99f, 0.0f, false}, {1.0f, 0.0f, true},  {0.25f, 0.7f, true},
                        {2.99f, 1.0f, false}, {3.0f, 1.0f, true},   {0.24f, 0.0f, false}};
  int shots = 0;
  int step = 0;
  for (const Step& s : steps) {
    // The shot count carries over from step to step and the rule itself sets it back when a new
    // burst begins. After two shots, 0.25 s and 0.99 s are refused with draw 0 and 1.0 s is
    // allowed. The next shot needs only 0.25 s whatever the draw, here 0.7. Then draw 1 refuses
    // 2.99 s and allows 3.0 s.
    const bool fires = gmActorSentryDrone::BurstAllows(shots, s.since, s.draw);
    EXPECT_EQ(fires, s.fires) << "step " << step;
    // The update counts each shot it fires.
    if (fires) ++shots;
    // Six of the steps fire, so without the count being set back at each new burst this bound
    // would be broken at the third shot.
    EXPECT_LE(shots, gmActorSentryDrone::c_burstShots) << "step " << step;
    ++step;
  }
}

TEST(DroneLaser, ItFiresAtAnEnemyUpTo150AwayThatItMayShootAndNotDuringItsCall) {
  struct Case {
    const char* what;
    bool callPlaying, canShoot;
    float distance;
    bool fires;
  };
  // The limit of 150 is itself in range. The last two cases are well within it, so only the flag
  // that differs can hold the shot back.
  const Case cases[] = {{"150 away", false, true, 150.0f, true},
                        {"150.01 away", false, true, 150.01f, false},
                        {"beside it", false, true, 0.0f, true},
                        {"in range, no shot at it", false, false, 20.0f, false},
                        {"in range, while it calls", true, true, 20.0f, false}};
  // The rule takes a squared distance, so it needs no square root: 150 becomes exactly 22500 and
  // is allowed, while 150.01 becomes about 22503 and is not.
  for (const Case& c : cases)
    EXPECT_EQ(gmActorSentryDrone::MayFireAt(c.callPlaying, c.canShoot, c.distance * c.distance), c.fires) << c.what;
}

TEST_F(Drone, APivotSearchWithoutABeamEffectSweepsTheBodyButLeavesTheBeamAlone) {
  gmCreatureSentryDrone& drone = Sentry();
  gmActorSentryDrone& body = Body(drone);
  gmSearchCommand_Pivot* sweep = body.GetPivotSearch();
  ASSERT_NE(sweep, nullptr);
  // Taken away before Start(), so the whole sweep runs without an effect.
  sweep->Data().beamEffect = nullptr;
  body.SetOrientation(mlQuaternionIdentity);
  // The setter takes a fraction of the full length of 30 and the getter returns the length itself,
  // so 0.5 reads back as 15. It is a value the sweep would overwrite if it touched the beam.
  body.SetSearchBeamLength(0.5f);
  sweep->Start();
  float most = 0.0f;
  int updates = 0;
  // The cap of 400 updates, about 13 s at 30 a second, keeps a search that never ends from hanging
  // the test.
  while (sweep->IsActive() && updates < 400) {
    sweep->Update(1.0f / 30.0f);
    ++updates;
    const mlVector3D forward = body.GetOrientation().TransformVectorX();
    // The yaw is taken from the body's forward axis in the level plane. From the identity facing
    // it starts at 0, so the greatest value seen is how far the body turned out, 45 degrees.
    most = std::max(most, std::atan2(forward.y, forward.x));
    ASSERT_FLOAT_EQ(body.GetSearchBeamLength(), 15.0f) << "no beam call at update " << updates;
  }
  EXPECT_NEAR(most, 0.7853982f, 1e-3f) << "the body still turns";
  sweep->Stop();
  EXPECT_FLOAT_EQ(body.GetSearchBeamLength(), 15.0f);
}

TEST_F(Drone, ThePivotSearchTurnsOutSweepsAcrossInFourSecondsAndComesBackWithItsBeamRisingAndFalling) {
  gmCreatureSentryDrone& drone = Sentry();
  gmActorSentryDrone& body = Body(drone);
  gmSearchCommand_Pivot* sweep = body.GetPivotSearch();
  ASSERT_NE(sweep, nullptr);
  // The numbers are radians: 90 degrees a second and a half angle of 45 degrees. Turning out
  // therefore takes 45 / 90 = 0.5 s, and so does coming back.
  EXPECT_FLOAT_EQ(sweep->Data().turnSpeed, 1.5707964f);
  EXPECT_FLOAT_EQ(sweep->Data().halfAngle, 0.7853982f) << "the command's own half angle";
  EXPECT_NE(sweep->Data().beamEffect, nullptr) << "the drone's vision effect";
  body.SetOrientation(mlQuaternionIdentity);
  EXPECT_TRUE(sweep->Start());
  float most = 0.0f, least = 0.0f, longest = 0.0f;
  int updates = 0;
  while (sweep->IsActive() && updates < 400) {
    sweep->Update(1.0f / 30.0f);
    ++updates;
    const mlVector3D forward = body.GetOrientation().TransformVectorX();
    const float yaw = std::atan2(forward.y, forward.x);
    most = std::max(most, yaw);
    least = std::min(least, yaw);
    // The beam's length changes during the sweep, so its peak has to be gathered update by update;
    // after the end only 0 is left to read.
    longest = std::max(longest, body.GetSearchBeamLength());
  }
  EXPECT_FALSE(sweep->IsActive());
  // Half a second, four seconds and half a second make 5 s, or 150 updates. The tolerance of 0.1 s
  // allows three updates either way for the changes of phase.
  EXPECT_NEAR(updates / 30.0f, 5.0f, 0.1f) << "out in half a second, across in four, back in half";
  EXPECT_NEAR(most, 0.7853982f, 1e-3f);
  EXPECT_NEAR(least, -0.7853982f, 1e-3f);
  EXPECT_NEAR(longest, 30.0f, 1e-3f) << "the full beam";
  EXPECT_EQ(body.GetSearchBeamLength(), 0.0f) << "none once it ends";
  const mlVector3D forward = body.GetOrientation().TransformVectorX();
  // One update at 90 degrees a second turns the body 3 degrees, about 0.052 radians, so 0.12
  // allows a little over two updates' turn of overshoot.
  EXPECT_NEAR(std::atan2(forward.y, forward.x), 0.0f, 0.12f) << "back about where it faced";
}

}  // namespace sentryDroneTest

namespace sentryDroneTest {

TEST_F(Drone, AWallTenAheadCutsTheBeamToTenWhileItsSoundStaysAtTheSearchLengthAhead) {
  gmCreatureSentryDrone& drone = Sentry();
  gmActorSentryDrone& body = Body(drone);
  body.SetOrientation(mlQuaternionIdentity);
  // Taken once before any update; the wall and the expected sound places are all measured from it,
  // so the body must not drift along x during the test.
  const mlVector3D at = body.GetPosition();
  body.SetSearchBeamLength(1.0f);
  tsBeam::Targets targets;
  body.Update(0.05f);
  EXPECT_NEAR(body.GetVisionLength(), 30.0f, 1e-3f) << "nothing in its way: the whole search length";
  // The beam runs along +x from the identity facing, so a wall at this x stands 10 in front of the
  // drone.
  targets.Wall(at.x + 10.0f);
  // Set again so that the beam points straight at the wall whatever the first update did to the
  // facing.
  body.SetOrientation(mlQuaternionIdentity);
  body.Update(0.05f);
  EXPECT_NEAR(body.GetVisionLength(), 10.0f, 1e-3f) << "cut at the wall";
  EXPECT_NEAR(body.GetBeamSoundPlace().x, at.x + 30.0f, 1e-3f) << "the sound 30 ahead, beyond the wall";
  EXPECT_NEAR(body.GetBeamSoundPlace().y, at.y, 1e-3f);
  // A shorter search length is the beam's bound when the wall lies beyond it.
  body.SetSearchBeamLength(0.25f);
  // A quarter of 30 is 7.5, short of the wall at 10, so the wall no longer matters and the beam
  // and its sound end at the same place.
  body.Update(0.05f);
  EXPECT_NEAR(body.GetVisionLength(), 7.5f, 1e-3f);
  EXPECT_NEAR(body.GetBeamSoundPlace().x, at.x + 7.5f, 1e-3f);
}

// Without its figure the drone has no mixer: its flare has nothing to fire with and ends at its first update,
// so the call goes on to its generator rather than waiting on the flare for ever.
TEST_F(Drone, WithoutItsFigureTheAlarmedDronesFlareEndsUnfiredAndItStillCallsItsGenerator) {
  gmCreatureSentryDrone& drone = Sentry({{"CallForHelpFrequency", "1"}, {"Links", "1 5"}});
  drone.GetKnowledgeModel()->m_awareness = gmKnowledgeModel::Awareness_Aware;
  drone.UpdateDecisionLogic(0.1f);
  ASSERT_TRUE(drone.IsAlarmed());
  // Commands are fetched by their index on the body, 16 for the flare and 17 for the trigger in
  // the later test. The cast gives null if a command of another type sits there.
  auto* flare = dynamic_cast<gmSignalFlareCommand*>(Body(drone).GetCommand(static_cast<gmActorSimple::CommandIndex>(16)));
  ASSERT_NE(flare, nullptr);
  EXPECT_FALSE(flare->HasFireTrigger());
  // Whole system updates carry the plan through its wait, flare and trigger. They stop when the
  // plan is empty, or after 60 updates (6 s), so a flare that never ended shows up as a plan that
  // is not empty.
  for (int i = 0; i < 60 && drone.GetPlanSize() > 0; ++i) gmCreatureSystem::Update(0.1f);
  EXPECT_EQ(drone.GetPlanSize(), 0);
  EXPECT_EQ(flare->GetLaunchCount(), 0);
  EXPECT_FALSE(flare->IsActive());
  auto* generator = dynamic_cast<gmCreatureGeneratorBase*>(gmCreatureSystem::FindCreature(5));
  ASSERT_NE(generator, nullptr);
  EXPECT_TRUE(generator->HasBeenTriggeredByMessage());
}

// The trigger calls each generator of the drone's links once, however often the links name it or the command
// starts, and passes over the gaps and the creatures that are no generators; it stays active its duration
// (0.01 s), stopped or not.
TEST_F(Drone, ItsTriggerCallsEachGeneratorOncePassingOverGapsAndOthers) {
  // Four links: generator 5, the unanswered 77, the drone itself (1) and generator 5 again. That
  // puts a gap, a creature that is no generator and a repeat in one list.
  gmCreatureSentryDrone& drone = Sentry({{"Links", "4 5 77 1 5"}});
  ASSERT_EQ(drone.GetCreaturesToTrigger()->size(), 4u);
  EXPECT_EQ((*drone.GetCreaturesToTrigger())[1], nullptr) << "the gap";
  auto* trigger =
      dynamic_cast<gmCommand_TriggerLinkedCreatures*>(Body(drone).GetCommand(static_cast<gmActorSimple::CommandIndex>(17)));
  ASSERT_NE(trigger, nullptr);
  EXPECT_FLOAT_EQ(trigger->Data().duration, 0.01f);
  EXPECT_EQ(trigger->Data().animation, -1);
  ASSERT_TRUE(trigger->StartCommand());
  // Four links give one call: 77 is a gap, 1 is no generator, and the second 5 has already been
  // called.
  EXPECT_EQ(trigger->GetCalledCount(), 1);
  auto* generator = dynamic_cast<gmCreatureGeneratorBase*>(gmCreatureSystem::FindCreature(5));
  ASSERT_NE(generator, nullptr);
  EXPECT_TRUE(generator->HasBeenTriggeredByMessage()) << "at once";
  EXPECT_TRUE(trigger->IsActive());
  trigger->SnapStop();
  EXPECT_TRUE(trigger->IsActive()) << "stopping it leaves its time";
  // 0.005 s is half of the duration and leaves the command active. The next 0.01 s brings the
  // total to 0.015 s, past the 0.01 s, and ends it.
  trigger->Update(0.005f);
  EXPECT_TRUE(trigger->IsActive());
  trigger->Update(0.01f);
  EXPECT_FALSE(trigger->IsActive());
  ASSERT_TRUE(trigger->StartCommand());
  // The count is for the latest start only, so it goes from 1 back to 0 here and does not add up
  // over starts.
  EXPECT_EQ(trigger->GetCalledCount(), 0) << "a generator already called is not called again";
  EXPECT_TRUE(trigger->IsActive()) << "its time restarts";
}

// The drone's figure as the disc holds it (data/Anim/SentryDrone.figure), loaded as a level loads it before the
// creature system starts: the drone type's start-up finds it, and its bodies, made through the level's model
// archive, carry the flare launcher on their body node.
class DroneWithFigure : public Drone {
 protected:
  void SetUp() override {
    // The skip leaves SetUp at once. Googletest then passes over the test's body but still runs
    // TearDown.
    if (!m_figure.Found()) GTEST_SKIP() << "no source folder";
    ASSERT_EQ(m_figure.error, "");
    m_root.Write("Anim/SentryDrone.gbin", m_figure.Write(true));
    // The loader hands back a raw pointer that the fixture takes over. The scene has to stay
    // loaded for as long as drones are made from it.
    m_scene.reset(gxSceneManager::LoadSceneNode("Anim/SentryDrone", gxSceneFileFormat_Binary));
    ASSERT_NE(m_scene, nullptr);
    Drone::SetUp();
  }
  void TearDown() override {
    // The creature system goes first, while the scene and the archive its bodies were made from
    // still exist; then the scene, then the archive.
    Drone::TearDown();
    m_scene.reset();
    m_archive.reset();
  }
  const ts::SampleFigure m_figure{"SentryDrone"};
  // Declared before the archive and the scene, so it is built before them and destroyed after
  // them.
  ts::GraphicsLibrary m_graphics;
  std::unique_ptr<gmModelArchive> m_archive = std::make_unique<gmModelArchive>();
  std::unique_ptr<gxSceneNode> m_scene;
};

TEST_F(DroneWithFigure, AfterTheFlaresDelayTheAlarmedDroneFiresItsFlareAndCallsItsGenerator) {
  gmCreatureSentryDrone& drone = Sentry({{"CallForHelpFrequency", "1"}, {"Links", "1 5"}});
  drone.GetKnowledgeModel()->m_awareness = gmKnowledgeModel::Awareness_Aware;
  drone.UpdateDecisionLogic(0.1f);
  ASSERT_TRUE(drone.IsAlarmed());
  auto* flare = dynamic_cast<gmSignalFlareCommand*>(Body(drone).GetCommand(static_cast<gmActorSimple::CommandIndex>(16)));
  ASSERT_NE(flare, nullptr);
  // The count is compared with its value before the plan runs, so the test asks for exactly one
  // more launch and not for a given total.
  const int launched = flare->GetLaunchCount();
  for (int i = 0; i < 60 && drone.GetPlanSize() > 0; ++i) gmCreatureSystem::Update(0.1f);
  EXPECT_EQ(drone.GetPlanSize(), 0);
  EXPECT_EQ(flare->GetLaunchCount(), launched + 1);
}

// The flare leaves from the launcher on the drone's body, pointed straight up, wherever the drone hovers and
// however it faces: never from where the launcher was last left (the world's origin before any aim).
TEST_F(DroneWithFigure, ItsFlareLeavesFromTheLauncherOnItsBodyStraightUp) {
  gmCreatureSentryDrone& drone = Sentry({{"CallForHelpFrequency", "1"}});
  gmActorSentryDrone& body = Body(drone);
  auto* flare = dynamic_cast<gmSignalFlareCommand*>(body.GetCommand(static_cast<gmActorSimple::CommandIndex>(16)));
  ASSERT_NE(flare, nullptr);
  gmActorWeapon* launcher = flare->Data().weapon;
  ASSERT_NE(launcher, nullptr);
  ASSERT_NE(launcher->GetMuzzleNode(), nullptr) << "the launcher rides on the body node";
  EXPECT_EQ(flare->Data().fireSound, gmActorSentryDrone::c_flareSound);
  // In the level's world, as the game places its bodies.
  gxSceneNode world;
  body.GetAnimationActor()->SetParent(&world, gxSceneNode::kLastChild);
  // Two headings, 0 and 2 radians (about 115 degrees): a launcher aimed along the drone's facing
  // could not point straight up in both.
  for (const float heading : {0.0f, 2.0f}) {
    SCOPED_TRACE(heading);
    body.SetOrientation(mlQuaternion(mlAxis::Z, heading));
    const int launched = flare->GetLaunchCount();
    // It goes off as its call's clip ends, and ends with it.
    flare->SnapStop();
    ASSERT_TRUE(flare->StartCommand());
    ASSERT_NE(body.GetMixer(), nullptr);
    for (int i = 0; i < 100 && flare->GetLaunchCount() == launched; ++i) {
      // The mixer moves the clip on before the flare looks at it, because the flare waits for the
      // clip's end. The loop allows up to 10 s and stops at the launch.
      body.GetMixer()->UpdateAnimation(0.1f);
      flare->Update(0.1f);
    }
    ASSERT_EQ(flare->GetLaunchCount(), launched + 1);
    EXPECT_FALSE(flare->IsActive()) << "the flare ends with the clip";
    const mlTransform& muzzle = launcher->GetMuzzleTransform();
    // The drone hovers about 400 from the origin, so a muzzle left at the origin would be some 400
    // off to the side and fail the limit of 2.
    const mlVector3D from = muzzle.GetTranslation() - body.GetPosition();
    EXPECT_LT(std::sqrt(from.x * from.x + from.y * from.y), 2.0f) << "by the drone, not at the origin";
    EXPECT_GT(from.z, 0.0f) << "above its body";
    // The muzzle fires along its own x axis. Turned into the world, that axis has length 1, so a z
    // of 1 leaves nothing sideways.
    const mlVector3D along = muzzle.GetRotation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(along.z, 1.0f, 1e-4f) << "straight up";
  }
  // Taken out before the local world node is destroyed at the end of the test, so the body is not
  // left with a parent that is gone.
  body.GetAnimationActor()->SetParent(nullptr, 0);
}

}  // namespace sentryDroneTest
