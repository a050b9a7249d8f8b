// The soldiers' knock-down on a body with the command tests' mixer, over flat ground with the level's ragdoll
// manager: the kind of damage picks the fall, the hit's force the push, the hit location's mass the speed, an
// EMP's distance how long the body stays down; ragdolls settle and get up, held bodies let go when what holds
// them goes, and a flying body is hurt by its own collisions.
#include "game/enemies/commands/GM_KnockDownCommand.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelSphere.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectContinuous.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "game/weapons/tractorbeam/GM_TractorBeamManager.h"
#include "game/weapons/tractorbeam/GM_TractorBeamProjectile.h"
#include "game/weapons/tractorbeam/GM_TractorBeamWeapon.h"
#include "tests/game/ai/commands/TS_CommandActor.h"
#include "tests/game/enemies/commands/TS_SlideMap.h"
#include "tests/game/weapons/TS_BeamTargets.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_StripScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace knockDownCommandTest {

using K = gmKnockDownCommand;
// Thirty frames a second is the step of the frame loops below, so a duration such as 0.2 s means
// six frames.
constexpr float c_dt = 1.0f / 30.0f;

// A thinking creature of a chosen type wearing a test body.
class Mind : public tsAI::Thinker {
 public:
  // The actor is given this mind as its creature before the mind takes the actor, so each ends up
  // pointing at the other; the destructor has to undo both links.
  Mind(gmActorBase& actor, std::uint64_t type, const mlVector3D& at) : tsAI::Thinker(type), m_actor(actor) {
    actor.Initialise(at, mlQuaternionIdentity, this);
    actor.SetPosition(at);
    SetActor(&actor);
    SetStatus(Status_Active);
  }
  // The plan is cleared while the actor is still attached, and only then are the two parted. The
  // actor is held by reference, so it must outlive its mind.
  ~Mind() override {
    ClearPlan(true);
    m_actor.Uninitialise();
    SetActor(nullptr);
  }
  // Keeps the damage records of its own collisions.
  void TakeDamage(const gmDamageDetails& details) override {
    // Records of other kinds are not kept, so a test can check the list without sorting out the
    // hit that started the fall. Every record still goes on to the base class.
    if (details.hitType == gmKnockDownCommand::c_collisionHit) collisions.push_back(details);
    tsAI::Thinker::TakeDamage(details);
  }

  std::vector<gmDamageDetails> collisions;

 private:
  gmActorBase& m_actor;
};

// The default position is a fixed point near the origin. Tests where the distance to the hit
// matters, such as the EMP ones, overwrite it.
gmDamageDetails Hit(int type, float force, int weapon = -1, const mlVector3D& direction = mlVector3D(0, 1, 0)) {
  gmDamageDetails hit;
  hit.hitType = type;
  hit.weaponType = weapon;
  hit.pushStrength = force;
  hit.direction = direction;
  hit.position = mlVector3D(0.0f, -1.0f, 1.0f);
  return hit;
}

class KnockDown : public tsCommand::Fixture {
 protected:
  // A non-fatal check is used because gtest's ASSERT macros return from the function, which a
  // constructor does not allow.
  KnockDown() {
    EXPECT_NE(ts::LoadStripScene({ts::FlatStrip(-40, -40, 40, 40, 0.0f, "Ground")}, {"Ground"}), nullptr);
    gmCollisionManager::Startup();
    ragdolls.Startup();
  }
  // Minds go before bodies because a mind's destructor still calls into its actor. Both are
  // cleared by hand here so that they go while the collision manager is still running; left to the
  // member destructors they would go after its shutdown.
  ~KnockDown() override {
    m_minds.clear();
    m_actors.clear();
    gmCollisionManager::Shutdown();
  }

  // Knock-down FIRE (1 s), get-ups ALERT (front, 1 s) and RECOVER (back, 0.5 s), ragdoll slot 2, reset IDLE.
  K& Body(std::uint64_t type = K::c_lightSoldier, const mlVector3D& at = mlVector3DZero, bool ragdoll = true) {
    // Bodies are kept until the fixture ends, so a test that loops over cases adds one more body
    // per case, and the returned reference stays good after the loop pass that made it.
    tsCommand::Actor& actor = Make();
    auto* command = new K(&actor);
    K::KnockDownData& data = *command->GetData();
    data.knockDownAnim = tsCommand::Fire;
    data.getUpFrontAnim = tsCommand::Alert;
    data.getUpBackAnim = tsCommand::Recover;
    // With slot -1 the command has no ragdoll to fall with and plays its knock-down animation
    // instead; tests pass false to get a fall with fixed timing.
    data.ragdollSlot = ragdoll ? 2 : -1;
    data.resetAnim = tsCommand::Idle;
    actor.AddCommand(command);
    actor.knockDown = command;
    m_minds.push_back(std::make_unique<Mind>(actor, type, at));
    // A thousand points leave room for several collision hits, which cost up to 100 each, without
    // the body running out of health halfway through a test.
    actor.SetMaxHealth(1000.0f);
    actor.SetHealth(1000.0f);
    return *command;
  }
  // The mixer moves first, so the command sees this frame's animation time when the actor updates
  // it. The 1e-4 slack absorbs the rounding in the summed time: without it, six steps adding up to
  // just under 0.2 could let in a seventh.
  static void Run(K& command, float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += c_dt) {
      command.GetActor()->GetMixer()->UpdateAnimation(c_dt);
      command.GetActor()->Update(c_dt);
    }
  }
  // Runs until the state changes from `state` (at most `limit` seconds); the seconds it took.
  static float RunWhile(K& command, int state, float limit) {
    // The state is tested before each frame, so the result is 0 when the body is already in
    // another state. Reaching the limit also ends the loop, so callers must check the state
    // afterwards.
    float t = 0.0f;
    while (command.GetState() == state && t < limit) {
      Run(command, c_dt);
      t += c_dt;
    }
    return t;
  }
  // Type 1 is the light soldier's set of joints. The manager is drained until it has none left to
  // give, and the test must release what is in the list before it ends.
  void TakeAllRagDolls() {
    while (gmRagDoll* ragdoll = ragdolls.GetRagDoll(1)) taken.push_back(ragdoll);
  }

  ts::CollisionSceneRun scene;
  gmRagDollManager ragdolls;
  std::vector<gmRagDoll*> taken;
  // Body appends here, so back() is the mind of the body made last.
  std::vector<std::unique_ptr<Mind>> m_minds;
};

// The command is only asked for its choice and never started. Two rows show the order: 0x80
// together with 0x100 gives a launch, and weapon 15 with 0x100 gives an EMP although the same
// weapon with 0x20 gives a blast. Weapon 17 gives an animated fall on a soldier but an explosion
// on the jet boss.
TEST_F(KnockDown, TheKindOfDamagePicksTheFallFirstMatchWinning) {
  struct Case {
    int type;
    int weapon;
    std::uint64_t creature;
    int state;
  };
  for (const Case& c : {
           Case{0x80, -1, K::c_lightSoldier, KnockDown_Launch},
           Case{0x80 | 0x100, -1, K::c_lightSoldier, KnockDown_Launch},
           Case{0x100, 15, K::c_lightSoldier, KnockDown_EMP},
           Case{0x4, -1, K::c_lightSoldier, KnockDown_Push},
           Case{0x2, -1, K::c_lightSoldier, KnockDown_Push},
           Case{0x8, 2, K::c_lightSoldier, KnockDown_Blast},
           Case{0x20, 15, K::c_lightSoldier, KnockDown_Blast},
           Case{0x8, 19, K::c_lightSoldier, KnockDown_Blast},
           Case{0x8, 20, K::c_lightSoldier, KnockDown_Blast},
           Case{0x10, 7, K::c_lightSoldier, KnockDown_Explosion},
           Case{0x20, -1, K::c_lightSoldier, KnockDown_Explosion},
           Case{0x200, -1, K::c_lightSoldier, KnockDown_TractorBeam},
           Case{0x800, -1, K::c_lightSoldier, KnockDown_Vortex},
           Case{0x1000, -1, K::c_lightSoldier, KnockDown_Implosion},
           Case{0x8, 17, K::c_lightSoldier, KnockDown_Animated},
           Case{0x8, 17, K::c_jetBoss, KnockDown_Explosion},
       }) {
    SCOPED_TRACE(testing::Message() << std::hex << c.type << " weapon " << std::dec << c.weapon);
    K& command = Body(c.creature);
    EXPECT_EQ(command.GetKnockDownState(Hit(c.type, 10.0f, c.weapon)), c.state);
  }
}

// The rows fit half the hit's force, held between 5 and the cap. Force 8 halves to 4 and is raised
// to 5; 30 gives 15; 100 halves to 50, which a soldier's cap cuts to 25 and a drone's lets
// through. When the result is the lowest push, the hit's direction is dropped as well.
TEST_F(KnockDown, TheHitsForcePushesAtLeast5AndAtMost25OrADrone50) {
  struct Case {
    const char* what;
    std::uint64_t creature;
    bool useForce;
    float force;
    float strength;
    bool alongHit;
  };
  for (const Case& c : {
           Case{"force 8: the lowest, 5, backwards", K::c_lightSoldier, true, 8.0f, 5.0f, false},
           Case{"force 30: 15 along the hit", K::c_lightSoldier, true, 30.0f, 15.0f, true},
           Case{"force 100: capped at 25", K::c_lightSoldier, true, 100.0f, 25.0f, true},
           Case{"a drone's cap is 50", K::c_sentryDrone, true, 100.0f, 50.0f, true},
           Case{"the hit's force unused: 5", K::c_lightSoldier, false, 100.0f, 5.0f, false},
       }) {
    SCOPED_TRACE(c.what);
    K& command = Body(c.creature, mlVector3DZero, false);
    command.GetData()->useHitForce = c.useForce;
    EXPECT_TRUE(command.Start(Hit(0x8, c.force)));
    EXPECT_EQ(command.GetState(), KnockDown_Animated);
    EXPECT_FLOAT_EQ(command.GetStrength(), c.strength);
    // The slide follows from the strength after clamping: 15 gives 7.35 units and the soldier's
    // cap of 25 gives 12.25.
    EXPECT_FLOAT_EQ(command.GetSlideDistance(), 0.49f * c.strength);
    // The hit pushes along +y; the lowest push goes backwards from a body facing +x.
    const mlVector3D expected = c.alongHit ? mlVector3D(0, 1, 0) : mlVector3D(-1, 0, 0);
    EXPECT_NEAR(command.GetKnockDirection().x, expected.x, 1e-6f);
    EXPECT_NEAR(command.GetKnockDirection().y, expected.y, 1e-6f);
    // A falling soldier is taken off ground mode 1 for the length of the fall, while the drone is
    // still in it.
    EXPECT_EQ(command.GetActor()->GetGroundMode(), c.creature == K::c_sentryDrone ? 1 : 0);
    command.Stop();
  }
  // The lowest push follows the facing of the attacker who last hurt the body.
  K& command = Body();
  tsCommand::Actor& attackerBody = Make();
  Mind attacker(attackerBody, 0x400, mlVector3D(5, 0, 0));
  mlQuaternion facing;
  // A quarter turn clockwise about z takes the +x facing to -y. The push is then expected along
  // -y, which neither the hit's own +y nor the body's backwards -x could produce.
  facing.SetRotationAxisAndAngle(mlVector3D(0, 0, 1), -mlHalfPi);
  attackerBody.SetOrientation(facing);
  auto* mind = dynamic_cast<gmCreatureAI*>(command.GetActor()->GetCreature());
  mind->GetKnowledgeModel()->m_damageKnowledge.attacker = &attacker;
  // This body was made with a ragdoll slot, so the slot is taken away before the start to get the
  // animated fall.
  command.GetData()->ragdollSlot = -1;
  command.Start(Hit(0x8, 8.0f));
  EXPECT_NEAR(command.GetKnockDirection().y, -1.0f, 1e-5f);
  // The attacker is a local that dies at the end of this test, while the victim's mind lives on
  // until the fixture is destroyed; the pointer is cleared so that it never dangles.
  mind->GetKnowledgeModel()->m_damageKnowledge.attacker = nullptr;
}

// The speeds fit a straight line from 1 at mass 800 down to two thirds at 1600, flat on both
// sides. Mass 1200 is halfway, so it loses half of the third: 1 - 1/6 = 0.8333.
TEST_F(KnockDown, TheHitLocationsMassSlowsTheAnimatedFall) {
  const plCollisionModelSphere ball(mlVector3D(0, 0, 1), 0.5f);
  struct Case {
    float mass;
    float speed;
  };
  for (const Case& c : {Case{0.0f, 1.0f}, Case{800.0f, 1.0f}, Case{1200.0f, 0.8333333f}, Case{1600.0f, 0.6666667f},
                        Case{5000.0f, 0.6666667f}}) {
    SCOPED_TRACE(c.mass);
    K& command = Body(K::c_lightSoldier, mlVector3DZero, false);
    plCollisionMaterial material;
    material.SetSuggestedMass(c.mass);
    command.GetActor()->GetHitLocationCollision()->ShareMainShape(&ball, &material);
    command.Start(Hit(0x8, 20.0f));
    EXPECT_NEAR(command.GetPlaybackSpeed(), c.speed, 1e-6f);
    // The speed must reach the clip itself, not just the command's own record of it.
    EXPECT_NEAR(command.GetActor()->GetMixer()->GetPlaybackSpeed(tsCommand::Fire), c.speed, 1e-5f);
    command.Stop();
    // The material lives for one pass of the loop but the body stays until the fixture ends, so
    // the shape is shared again without it before it goes out of scope.
    command.GetActor()->GetHitLocationCollision()->ShareMainShape(&ball, nullptr);
  }
}

// Force 100 gives the capped strength of 25 and would slide the body 12.25 units, far past the
// edge at 3.
TEST_F(KnockDown, AnAnimatedFallSlidesClippedThenRisesWithTheRestOfItsAnimation) {
  tsSlide::SlideMap map(3.0f);
  K& command = Body(K::c_lightSoldier, mlVector3DZero, false);
  command.Start(Hit(0x8, 100.0f, -1, mlVector3D(1, 0, 0)));
  EXPECT_NEAR(command.GetSlideDistance(), 2.0f, 1e-4f) << "a unit short of the edge at x = 3";
  // The strength is worked back from the clipped distance, 2 / 0.49 = 4.08, so clipping may take
  // it below the usual lowest push of 5.
  EXPECT_NEAR(command.GetStrength(), 2.0f / 0.49f, 1e-3f);
  EXPECT_EQ(command.GetCurrentAnim(), tsCommand::Fire);
  // At 0.8 s the slide is nearly done but the 1 s clip is still running; the next 0.3 s carry it
  // past its end.
  Run(command, 0.8f);
  EXPECT_NEAR(command.GetActor()->GetPosition().x, 2.0f, 0.15f);
  EXPECT_TRUE(command.IsActive());
  Run(command, 0.3f);
  EXPECT_FALSE(command.IsActive()) << "the 1 s animation has ended";
  EXPECT_EQ(command.GetState(), KnockDown_None);
  EXPECT_EQ(command.GetCurrentAnim(), -1);
  EXPECT_EQ(command.GetActor()->GetGroundMode(), 1);
}

// The time down is 7 s within 1 unit, 1 s from 100 units on, and falls evenly by 6 s over the 99
// units between. At 50 units that is 7 - 6 / 99 * 49 = 4.03 s.
TEST_F(KnockDown, AnEMPHoldsTheAnimatedFallByItsDistance) {
  struct Case {
    float distance;
    float stayDown;
  };
  for (const Case& c : {Case{0.5f, 7.0f}, Case{1.0f, 7.0f}, Case{50.0f, 7.0f - 6.0f / 99.0f * 49.0f},
                        Case{100.0f, 1.0f}, Case{150.0f, 1.0f}}) {
    SCOPED_TRACE(c.distance);
    K& command = Body(K::c_lightSoldier, mlVector3DZero, false);
    gmDamageDetails emp = Hit(0x100, 10.0f);
    // The body stands at the origin, so the x of the hit's position is the distance itself.
    emp.position = mlVector3D(c.distance, 0.0f, 0.0f);
    command.Start(emp);
    EXPECT_NEAR(command.GetStayDownTime(), c.stayDown, 1e-4f);
    command.Stop();
  }
  K& command = Body(K::c_lightSoldier, mlVector3DZero, false);
  gmDamageDetails emp = Hit(0x100, 10.0f);
  emp.position = mlVector3D(50.0f, 0.0f, 0.0f);
  command.Start(emp);
  ASSERT_NEAR(command.GetStayDownTime(), 4.0303f, 1e-4f);
  Run(command, 3.9f);
  EXPECT_TRUE(command.IsActive()) << "held down";
  EXPECT_NEAR(command.GetActor()->GetMixer()->GetTime(tsCommand::Fire), 0.7f, 0.05f) << "held at its 0.7 s mark";
  // This brings the total to 4.2 s, about 0.17 s after the release at 4.03, so the clip has moved
  // from 0.7 to roughly 0.87.
  Run(command, 0.3f);
  EXPECT_TRUE(command.IsActive());
  EXPECT_GT(command.GetActor()->GetMixer()->GetTime(tsCommand::Fire), 0.8f) << "rising from 4.03 s";
  // From the 0.7 mark the clip has 0.3 s left, so it ends at about 4.33 s, inside these frames.
  Run(command, 0.3f);
  EXPECT_FALSE(command.IsActive());
  // A second EMP knock-down holds for its own time, from its own start.
  emp.position = mlVector3D(100.0f, 0.0f, 0.0f);
  // The same command is started again: a clock left over from the first fall would already be past
  // 1 s and would let the body rise at once.
  command.Start(emp);
  EXPECT_FLOAT_EQ(command.GetStayDownTime(), 1.0f);
  EXPECT_FLOAT_EQ(command.GetStayDownClock(), 0.0f);
  Run(command, 1.0f);
  EXPECT_GT(command.GetActor()->GetMixer()->GetTime(tsCommand::Fire), 0.7f);
}

TEST_F(KnockDown, ARagdollFallSettlesGetsUpAndStops) {
  K& command = Body();
  command.Start(Hit(0x20, 30.0f));
  ASSERT_EQ(command.GetState(), KnockDown_Explosion);
  gmAnimationControllerRagdoll* controller = command.GetRagdollController();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controller->GetRagDoll(), nullptr);
  EXPECT_EQ(controller->GetRagDollType(), 1) << "the light soldier's joints";
  EXPECT_EQ(command.GetCurrentAnim(), -1);
  // The list starts with one entry so that the size check shows the snapshot replacing the
  // contents rather than adding to them.
  std::vector<mlVector3D> velocities{mlVector3DZero};
  command.GetRagDollVelocitySnapshot(velocities);
  EXPECT_EQ(velocities.size(), static_cast<std::size_t>(gmRagDoll::c_numJoints));
  Run(command, c_dt);
  EXPECT_EQ(command.GetState(), KnockDown_Settling);
  // The limit lies above the 10 s by which the body must be up, so a body that never rises fails
  // the state check instead of hanging the test.
  const float down = RunWhile(command, KnockDown_Settling, 11.0f);
  EXPECT_EQ(command.GetState(), KnockDown_GettingUp) << "up by 10 s at the latest";
  EXPECT_LE(down, 10.1f);
  EXPECT_GE(down, 1.9f) << "a body at rest rises once it has been down 2 s";
  EXPECT_EQ(controller->GetRagDoll(), nullptr) << "the ragdoll goes back when the body rises";
  const int getUp = command.GetCurrentAnim();
  // Which clip plays depends on whether the simulated body came to rest on its front or its back,
  // and the test leaves that open.
  EXPECT_TRUE(getUp == tsCommand::Alert || getUp == tsCommand::Recover);
  EXPECT_TRUE(command.GetActor()->GetMixer()->IsPlaying(getUp));
  EXPECT_EQ(command.GetActor()->GetGroundMode(), 1);
  // The longer get-up clip lasts 1 s, so 1.5 s is enough for either.
  RunWhile(command, KnockDown_GettingUp, 1.5f);
  EXPECT_FALSE(command.IsActive());
  EXPECT_EQ(command.GetState(), KnockDown_None);
  command.GetRagDollVelocitySnapshot(velocities);
  EXPECT_TRUE(velocities.empty()) << "a command that is not running has no ragdoll motion";
}

// The body has a valid ragdoll slot and the hit would give an explosion fall; the empty manager
// alone turns it into an animated one.
TEST_F(KnockDown, WithoutAFreeRagdollEveryFallIsAnimated) {
  TakeAllRagDolls();
  K& command = Body();
  command.Start(Hit(0x20, 30.0f));
  EXPECT_EQ(command.GetState(), KnockDown_Animated);
  EXPECT_TRUE(command.GetActor()->GetMixer()->IsPlaying(tsCommand::Fire));
  // The ragdolls were taken directly from the manager, so the test has to hand them back itself.
  for (gmRagDoll* ragdoll : taken) ragdolls.ReleaseRagDoll(ragdoll);
}

TEST_F(KnockDown, ABodyHeldByNothingLetsGoAndSettles) {
  struct Case {
    int type;
    int state;
  };
  // An implosion or vortex hit without its object, a tractor-beam hit without its projectile.
  for (const Case& c : {Case{0x1000, KnockDown_Implosion}, Case{0x800, KnockDown_Vortex},
                        Case{0x200, KnockDown_TractorBeam}}) {
    SCOPED_TRACE(c.type);
    K& command = Body();
    // The start still enters the held state; the missing holder is noticed in the first update,
    // which is why one frame separates the two state checks.
    command.Start(Hit(c.type, 30.0f));
    ASSERT_EQ(command.GetState(), c.state);
    Run(command, c_dt);
    EXPECT_EQ(command.GetState(), KnockDown_Settling);
    command.Stop();
  }
}

TEST_F(KnockDown, FurtherHitsMoveTheRagdollOrKnockARisingBodyDownAgain) {
  // During the animated slide a hit changes nothing.
  K& animated = Body(K::c_lightSoldier, mlVector3DZero, false);
  animated.Start(Hit(0x8, 20.0f));
  animated.AddDamage(Hit(0x20, 30.0f));
  EXPECT_EQ(animated.GetState(), KnockDown_Animated);
  animated.Stop();

  K& command = Body();
  command.Start(Hit(0x20, 30.0f));
  Run(command, c_dt);
  ASSERT_EQ(command.GetState(), KnockDown_Settling);
  // Several of these kinds would start a fall on a standing body, but on one that is already down
  // they leave the state alone.
  for (const int ignored : {0x80, 0x100, 0x2, 0x4, K::c_collisionHit, 0x800, 0x1000}) {
    command.AddDamage(Hit(ignored, 30.0f));
    EXPECT_EQ(command.GetState(), KnockDown_Settling) << std::hex << ignored;
  }
  command.AddDamage(Hit(0x8, 30.0f, 15));
  EXPECT_EQ(command.GetState(), KnockDown_Blast);
  command.AddDamage(Hit(0x20, 30.0f));
  EXPECT_EQ(command.GetState(), KnockDown_Explosion);
  command.AddDamage(Hit(0x200, 30.0f));
  EXPECT_EQ(command.GetState(), KnockDown_Explosion) << "a beam hit without its projectile changes nothing";
  // The new blows start the count of resting time afresh, so the body does not get up on time it
  // had gathered before them.
  EXPECT_FLOAT_EQ(command.GetRestTimer(), 0.0f);
  RunWhile(command, KnockDown_Explosion, 1.0f);
  RunWhile(command, KnockDown_Settling, 11.0f);
  ASSERT_EQ(command.GetState(), KnockDown_GettingUp);
  command.AddDamage(Hit(0x20, 30.0f));
  EXPECT_EQ(command.GetState(), KnockDown_Explosion) << "a hit while getting up knocks the body down again";
  EXPECT_TRUE(command.IsActive());
  command.Stop();
}

// The EMP is 50 units away at the body's own height, so the body stays down 4.03 s. The loop runs
// at most 60 frames, or 2 s, and so ends well before the state would change by itself.
TEST_F(KnockDown, AFlyingBodyIsHurtByItsOwnCollisions) {
  // An EMP keeps the ragdoll in its own state for the stay-down time: its landing from 3 units up hurts.
  K& command = Body(K::c_lightSoldier, mlVector3D(0.0f, 0.0f, 3.0f));
  gmDamageDetails emp = Hit(0x100, 10.0f, -1, mlVector3D(0, 0, -1));
  emp.position = mlVector3D(50.0f, 0.0f, 3.0f);
  command.Start(emp);
  ASSERT_EQ(command.GetState(), KnockDown_EMP);
  const float before = command.GetActor()->GetHealth();
  float worst = 0.0f;
  for (int i = 0; i < 60 && command.GetState() == KnockDown_EMP; ++i) {
    const float health = command.GetActor()->GetHealth();
    Run(command, c_dt);
    // This keeps the largest loss in a single frame, while the records checked further down give
    // the amount of each impact.
    worst = std::max(worst, health - command.GetActor()->GetHealth());
  }
  const float lost = before - command.GetActor()->GetHealth();
  EXPECT_GT(lost, 0.0f) << "the landing hurts";
  EXPECT_GE(worst, 1.0f) << "impacts below 1 hurt nothing";
  EXPECT_LE(worst, 100.0f);
  const Mind& mind = *m_minds.back();
  ASSERT_FALSE(mind.collisions.empty());
  for (const gmDamageDetails& record : mind.collisions) {
    EXPECT_EQ(record.weaponType, K::c_collisionWeapon);
    EXPECT_GE(record.amount, 1.0f);
    EXPECT_LE(record.amount, 100.0f);
    EXPECT_EQ(record.attacker, nullptr);
    EXPECT_EQ(record.victim, &mind);
    EXPECT_NEAR(record.direction.Magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(record.secondVector.z, 1.0f, 1e-4f) << "the flat ground's normal";
  }
  EXPECT_EQ(command.GetState(), KnockDown_EMP) << "its own collision damage does not move it";
  EXPECT_TRUE(command.IsActive());
  command.Stop();
  // Settling, the body is hurt no more.
  command.Start(Hit(0x20, 10.0f));
  Run(command, c_dt);
  ASSERT_EQ(command.GetState(), KnockDown_Settling);
  const float settled = command.GetActor()->GetHealth();
  Run(command, 1.0f);
  // The health is compared exactly: even a small loss over the second would mean that collisions
  // still hurt.
  EXPECT_EQ(command.GetActor()->GetHealth(), settled);
  command.Stop();
}

TEST_F(KnockDown, StopPutsTheBodyBackOnTheGroundWithItsCollision) {
  for (const bool snap : {false, true}) {
    SCOPED_TRACE(snap);
    K& command = Body();
    // Collision is switched off beforehand, so finding it enabled at the end shows that the stop
    // turned it on and not that it was never off.
    command.GetActor()->EnableCollision(false);
    command.Start(Hit(0x20, 30.0f));
    Run(command, c_dt);
    ASSERT_EQ(command.GetActor()->GetGroundMode(), 0);
    snap ? command.SnapStop() : command.Stop();
    EXPECT_FALSE(command.IsActive());
    EXPECT_EQ(command.GetState(), KnockDown_None);
    EXPECT_EQ(command.GetActor()->GetGroundMode(), 1);
    // A body whose hit locations have no collision helper has nothing to enable, so that case
    // passes too.
    EXPECT_TRUE(command.GetActor()->GetHitLocationCollision()->IsEnabled() ||
                command.GetActor()->GetHitLocationCollision()->GetCollisionHelper() == nullptr);
    command.Stop();
    EXPECT_FALSE(command.IsActive()) << "a second stop does nothing";
  }
}

}  // namespace knockDownCommandTest

namespace knockDownCommandTest {

// A real tractor beam: its weapon fired from a muzzle one unit up, along +x, at a wall across the x axis that
// its beam rests on; the wall moves to shorten or lengthen the beam.
class HeldByABeam : public KnockDown {
 protected:
  // The attribute gets both of its records before the manager starts up with it, and the manager
  // must be running before a weapon can be reserved from it.
  HeldByABeam() {
    m_attribute.logicAttribute = new gmWeaponLogicAttribute_Beam;
    m_attribute.damageAttribute = new gmWeaponDamageAttribute_DirectContinuous;
    m_muzzle.SetTranslation(mlVector3D(0.0f, 0.0f, 1.0f));
    wall = new tsBeam::WallDatabase(20.0f);
    plCollisionScene::RegisterDatabase(wall);
    m_manager = std::make_unique<gmTractorBeamManager>(gmWeaponTypes::WeaponType_TractorBeam);
    m_manager->Startup(&m_attribute, 1, 1);
    weapon = static_cast<gmTractorBeamWeapon*>(m_manager->ReserveWeapon());
    weapon->SetMuzzleByTransform(&m_muzzle);
  }
  // The manager goes first, while the attribute and muzzle it was given still exist and before the
  // base fixture shuts the collision manager down.
  ~HeldByABeam() override { m_manager.reset(); }

  // Beam frames and body frames together, as the game runs them.
  void Frames(K& command, float seconds) {
    // The beam moves before the body in each frame, so the command places the body by this frame's
    // beam and not the last one's.
    for (float t = 0.0f; t < seconds - 1e-4f; t += c_dt) {
      m_manager->Update(c_dt);
      m_manager->UpdateEffects();
      Run(command, c_dt);
    }
  }
  // The current beam is used without a null check, so this may be called only while the weapon is
  // firing.
  float BeamLength() const {
    const gmTractorBeamProjectile* beam = weapon->GetCurrentBeam();
    return (beam->GetHeadPosition() - beam->GetTailPosition()).Magnitude();
  }
  // Fires until the beam rests on the wall; a tractor-beam hit with the beam as its projectile.
  gmDamageDetails Catch() {
    EXPECT_TRUE(weapon->Fire());
    // The 300 frames are a 10 s limit, so a beam that never reaches the wall fails the length
    // check below instead of looping for ever.
    for (int i = 0; i < 300 && BeamLength() < wall->x - 0.01f; ++i) {
      m_manager->Update(c_dt);
      m_manager->UpdateEffects();
    }
    EXPECT_NEAR(BeamLength(), wall->x, 0.01f) << "the beam rests on the wall";
    gmDamageDetails hit = Hit(0x200, 10.0f);
    hit.projectile = weapon->GetCurrentBeam();
    return hit;
  }

  tsBeam::WallDatabase* wall = nullptr;
  gmTractorBeamWeapon* weapon = nullptr;

 private:
  // The attribute owns its logic and damage records.
  gmWeaponAttribute m_attribute;
  // The weapon keeps working from this transform's address, so it is declared ahead of the manager
  // and outlives it.
  mlTransform m_muzzle;
  std::unique_ptr<gmTractorBeamManager> m_manager;
};

// The drop is measured against the length at the catch, 20. A wall at 13.6 shortens the beam by
// 6.4 and the body stays; at 13.4 it is 6.6 and the body falls. Lengthening never drops it or
// carries it further out.
TEST_F(HeldByABeam, TheBodyHangsAtTheCaughtLengthUntilTheBeamIsShortenedByMoreThan6Point5) {
  struct Case {
    const char* what;
    float wallAfter;
    bool held;
  };
  for (const Case& c : {
           Case{"lengthened to 26: held", 26.0f, true},
           Case{"shortened by 5: held", 15.0f, true},
           Case{"shortened by 6.4: held", 13.6f, true},
           Case{"shortened by 6.6: dropped", 13.4f, false},
           Case{"shortened by 12: dropped", 8.0f, false},
       }) {
    SCOPED_TRACE(c.what);
    // The case before has moved the wall, and each catch must start from the same length of 20.
    wall->x = 20.0f;
    // The body stands at the wall, where the beam catches it.
    K& command = Body(K::c_lightSoldier, mlVector3D(19.5f, 0.0f, 0.0f));
    command.Start(Catch());
    ASSERT_EQ(command.GetState(), KnockDown_TractorBeam);
    EXPECT_EQ(command.GetBeamProjectile(), weapon->GetCurrentBeam());
    EXPECT_NEAR(command.GetBeamLength(), 20.0f, 0.01f);
    // The pointer is used again after the drop, which works because a settling body keeps its
    // ragdoll.
    gmRagDoll* ragdoll = command.GetRagdollController()->GetRagDoll();
    ASSERT_NE(ragdoll, nullptr);
    Frames(command, 0.2f);
    ASSERT_EQ(command.GetState(), KnockDown_TractorBeam);
    // Held at the caught length along the beam, from the muzzle.
    EXPECT_NEAR(ragdoll->GetJointPosition(8).x, 20.0f, 0.05f);
    // The beam leaves the muzzle one unit up and runs level along x, so its far end is at height 1
    // too.
    EXPECT_NEAR(ragdoll->GetJointPosition(8).z, 1.0f, 0.05f);
    EXPECT_TRUE(ragdoll->IsAnyJointFixed());

    // Nothing tells the command about the wall; it has to find the change from the beam's own
    // length.
    wall->x = c.wallAfter;
    Frames(command, 0.2f);
    EXPECT_NEAR(BeamLength(), c.wallAfter, 0.01f) << "the beam grows on, or is cut at once";
    if (c.held) {
      EXPECT_EQ(command.GetState(), KnockDown_TractorBeam);
      EXPECT_EQ(command.GetBeamProjectile(), weapon->GetCurrentBeam());
      EXPECT_NEAR(ragdoll->GetJointPosition(8).x, 20.0f, 0.05f) << "still at the caught length";
    } else {
      EXPECT_EQ(command.GetState(), KnockDown_Settling);
      EXPECT_EQ(command.GetBeamProjectile(), nullptr) << "the beam is forgotten";
      EXPECT_FALSE(ragdoll->IsAnyJointFixed()) << "the held joint is let go";
      Frames(command, 0.5f);
      EXPECT_GT((ragdoll->GetJointPosition(8) - mlVector3D(20.0f, 0.0f, 1.0f)).Magnitude(), 0.1f)
          << "no longer placed at the beam's end";
      // Only about 0.7 s have passed since the wall moved, too short for the 2 s a body has to lie
      // before it gets up.
      EXPECT_EQ(command.GetState(), KnockDown_Settling);
    }
    command.Stop();
    // The beam is switched off so that the next case's catch can fire a new one.
    weapon->UnFire(1.0f);
  }
}

TEST_F(HeldByABeam, TheBeamSwitchedOffDropsTheBodyAndASecondBeamHitWhileHeldChangesNothing) {
  // The body stands at the muzzle's foot, not at the wall, yet the caught length is still 20: it
  // is taken from the beam and not from where the body is.
  K& command = Body();
  const gmDamageDetails hit = Catch();
  command.Start(hit);
  ASSERT_EQ(command.GetState(), KnockDown_TractorBeam);
  command.AddDamage(hit);
  EXPECT_EQ(command.GetState(), KnockDown_TractorBeam);
  EXPECT_NEAR(command.GetBeamLength(), 20.0f, 0.01f) << "the caught length stays";
  // Back in the pool the projectile keeps its motion and the ends it had, but drives no beam.
  gmTractorBeamProjectile* beam = weapon->GetCurrentBeam();
  // The beam is fetched before this call because the test goes on to question the projectile after
  // the weapon has let it go.
  weapon->UnFire(1.0f);
  EXPECT_FALSE(beam->HasBeam());
  // One frame is enough: the command must notice that the beam is off in its next update and not
  // wait for a change of length.
  Frames(command, c_dt);
  EXPECT_EQ(command.GetState(), KnockDown_Settling);
  EXPECT_EQ(command.GetBeamProjectile(), nullptr);
  command.Stop();
}

}  // namespace knockDownCommandTest
