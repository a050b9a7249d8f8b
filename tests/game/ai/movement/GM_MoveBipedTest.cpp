// The biped and shuffle movements on a mixer actor: the walk alone when no other cycle is set, the phase kept
// across a cycle change, the playback rate between its floor and the full-speed scale, a start too short to
// walk, the surface footsteps, the hit reaction's direction and the shuffle's choice of cycle.
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_ActorWeaponSetup.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/GM_ShuffleBiped.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/ai/squads/GM_Squad.h"
#include "sound/game/GM_EventSystem.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundID.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/game/ai/movement/TS_MoveActor.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/support/TS_ProcessState.h"

#include <gtest/gtest.h>

#include <memory>

namespace bipedTest {

using tsCommand::Anim;

// Movements are stepped by hand, by calling Update with a frame time, and the mixer plays from a
// fixed table of cycles, so a test can read which cycle plays, at what phase and at what rate. The
// tuning's top speed of 2 is the figure the expected speeds and rates are worked out from.
class BipedFixture : public tsCommand::Fixture {
 protected:
  BipedFixture() {
    tsResetProcessState();
    gmEventSystem::Startup();
    m_tuning.maxSpeed = 2.0f;
  }
  ~BipedFixture() override {
    // The soldiers go while their bodies and the event system are still up. The bodies, the paths
    // and the tuning are members and follow after this destructor's body, in that order.
    m_soldiers.clear();
    gmPathfindPositionManager::Shutdown();
    gmEventSystem::Shutdown();
    tsResetProcessState();
  }
  tsCommand::Soldier& Soldier(const mlVector3D& at, bool withMixer = true) {
    m_bodies.push_back(std::make_unique<tsMove::Actor>(m_prototype.get()));
    tsMove::Actor& body = *m_bodies.back();
    body.Startup();
    if (withMixer) {
      auto* mixer = new gmAnimationMixer;
      mixer->Startup(body.GetAnimationActor(), "CommandTest", nullptr);
      mixer->SetupAnimations(tsCommand::c_table, tsCommand::AnimCount, nullptr);
      body.UseMixer(mixer);
    }
    m_soldiers.push_back(std::make_unique<tsCommand::Soldier>(body));
    body.SetPosition(at);
    return *m_soldiers.back();
  }
  tsMove::Actor& BodyOf(const tsCommand::Soldier& soldier) { return static_cast<tsMove::Actor&>(*soldier.GetActor()); }
  // A biped on the soldier's body, its walk on LOOP, added to the actor (which owns it).
  gmMoveBiped& Biped(tsCommand::Soldier& soldier, void (*setup)(gmMoveBipedStaticData&) = nullptr) {
    auto* biped = new gmMoveBiped(&BodyOf(soldier), &m_tuning);
    biped->GetStaticData().anims[gmMoveBipedStaticData::Anim_Walk] = Anim::Loop;
    // Runs after the walk is set, so a test can replace it or add cycles, and before the actor
    // gets the command. `setup` is a plain function pointer, so a lambda passed here cannot
    // capture.
    if (setup != nullptr) setup(biped->GetStaticData());
    BodyOf(soldier).AddCommand(biped);
    return *biped;
  }
  gmShuffleBiped& Shuffle(tsCommand::Soldier& soldier) {
    auto* shuffle = new gmShuffleBiped(&BodyOf(soldier), &m_tuning);
    // Each slot gets a cycle of its own, so the cycle playing names the slot chosen: 0 for going
    // the way it faces, 1 for backwards, 2 for left, 3 for right.
    int* anims = shuffle->GetStaticData().anims;
    anims[0] = Anim::Loop;
    anims[1] = Anim::Idle;
    anims[2] = Anim::Alert;
    anims[3] = Anim::Fire;
    anims[4] = Anim::Recover;
    BodyOf(soldier).AddCommand(shuffle);
    return *shuffle;
  }
  utPathResult& Path(gmCreatureAI& creature, const mlVector3D& end) { return tsMove::NewPath(m_paths, creature, end); }

  utSteeringPath_StaticData m_tuning;
  std::vector<std::unique_ptr<utPathResult>> m_paths;
  std::vector<std::unique_ptr<tsMove::Actor>> m_bodies;
  std::vector<std::unique_ptr<tsCommand::Soldier>> m_soldiers;
};

}  // namespace bipedTest

using namespace bipedTest;

TEST_F(BipedFixture, WithoutAimingOrSidestepCyclesOnlyTheWalkPlaysEvenWithAnEnemyInView) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(0, 0, 0));
  tsCommand::Soldier& enemy = Soldier(mlVector3D(0, 5, 0));
  gmMoveBiped& biped = Biped(soldier);
  // Everything that would call for a sidestep is in place: an enemy at the side, seen and in view,
  // and combat. Only the cycles are missing, so the walk must stand in for them.
  gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
  knows->m_enemyInterest = &enemy;
  knows->SetFlag(gmKnowledgeModel::KNOW_HAS_SEEN | gmKnowledgeModel::KNOW_IN_VIEW, true);
  soldier.SetStateFlag(gmCreatureAI::AISTATE_COMBAT);
  biped.Start(&Path(soldier, mlVector3D(20, 0, 0)));
  ASSERT_TRUE(biped.IsActive());
  EXPECT_EQ(BodyOf(soldier).GetActiveCommand(), &biped);
  gmAnimationMixer* mixer = BodyOf(soldier).GetMixer();
  for (int frame = 0; frame < 20; ++frame) {
    biped.Update(0.1f);
    EXPECT_EQ(biped.GetCurrentAnim(), Anim::Loop) << frame;
  }
  EXPECT_TRUE(mixer->IsPlaying(Anim::Loop));
  for (const int other : {Anim::Idle, Anim::Alert, Anim::Fire, Anim::Hit, Anim::Recover})
    EXPECT_FALSE(mixer->IsPlaying(other)) << other;
  EXPECT_GT(BodyOf(soldier).GetPosition().x, 0.5f) << "it walks";
  EXPECT_NEAR(BodyOf(soldier).GetPosition().y, 0.0f, 1e-4f);
}

TEST_F(BipedFixture, ASidestepForAnEnemyAtTheSideKeepsTheWalksPhase) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(0, 0, 0));
  tsCommand::Soldier& enemy = Soldier(mlVector3D(0, 5, 0));
  gmMoveBiped& biped = Biped(soldier, [](gmMoveBipedStaticData& d) {
    d.anims[gmMoveBipedStaticData::Anim_SidestepLeft] = Anim::Idle;
    d.anims[gmMoveBipedStaticData::Anim_SidestepRight] = Anim::Alert;
  });
  gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
  knows->m_enemyInterest = &enemy;
  biped.Start(&Path(soldier, mlVector3D(20, 0, 0)));
  gmAnimationMixer* mixer = BodyOf(soldier).GetMixer();
  biped.Update(0.1f);
  EXPECT_EQ(biped.GetCurrentAnim(), Anim::Loop) << "not known in view: the walk";
  // Set by hand so that a phase carried over can be told from a cycle started at 0. The test
  // updates the movement but not the mixer, so the value is still 0.375 when it is read after the
  // change.
  mixer->SetPercent(Anim::Loop, 0.375f);
  knows->SetFlag(gmKnowledgeModel::KNOW_HAS_SEEN | gmKnowledgeModel::KNOW_IN_VIEW, true);
  biped.Update(0.1f);
  EXPECT_EQ(biped.GetCurrentAnim(), Anim::Idle) << "the enemy on the left (+y of a body facing +x)";
  EXPECT_NEAR(mixer->GetPercent(Anim::Idle), 0.375f, 1e-5f) << "the step's phase carried over";
  EXPECT_NEAR(biped.GetFireTimer(), 0.5f, 1e-5f) << "0.4 at the change, then the frame";
  // Ahead of it: back to the walk (no aiming walk set).
  enemy.GetActor()->SetPosition(mlVector3D(30, 0, 0));
  mixer->SetPercent(Anim::Idle, 0.625f);
  biped.Update(0.1f);
  EXPECT_EQ(biped.GetCurrentAnim(), Anim::Loop);
  EXPECT_NEAR(mixer->GetPercent(Anim::Loop), 0.625f, 1e-5f);
  // On the right: the other sidestep.
  enemy.GetActor()->SetPosition(BodyOf(soldier).GetPosition() + mlVector3D(0, -5, 0));
  biped.Update(0.1f);
  EXPECT_EQ(biped.GetCurrentAnim(), Anim::Alert);
}

// The rate is speed / top speed * scale, but no lower than the floor. With 2, 1.5 and 0.5 the
// floor holds up to a speed of about 0.67, and at the full speed of 2 the rate is 1.5.
TEST_F(BipedFixture, TheRateIsHeldAtItsFloorAndReachesTheScaleAtFullSpeed) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(0, 0, 0));
  gmMoveBiped& biped = Biped(soldier, [](gmMoveBipedStaticData& d) {
    d.minAnimRate = 0.5f;
    d.animRateScale = 1.5f;
  });
  biped.Start(&Path(soldier, mlVector3D(60, 0, 0)));
  gmAnimationMixer* mixer = BodyOf(soldier).GetMixer();
  EXPECT_EQ(mixer->GetPlaybackSpeed(Anim::Loop), 0.5f) << "started at the floor";
  biped.Update(0.01f);
  const float speed = biped.GetSteeringPath()->speed;
  ASSERT_LT(speed / 2.0f * 1.5f, 0.5f);
  EXPECT_EQ(mixer->GetPlaybackSpeed(Anim::Loop), 0.5f) << "slow: held at the floor";
  for (int frame = 0; frame < 30; ++frame) biped.Update(0.1f);
  ASSERT_NEAR(biped.GetSteeringPath()->speed, 2.0f, 1e-4f);
  EXPECT_NEAR(mixer->GetPlaybackSpeed(Anim::Loop), 1.5f, 1e-4f) << "full speed: the scale";
  EXPECT_EQ(biped.GetAverageSpeed(), 2.0f) << "no pauses";
}

TEST_F(BipedFixture, AStartWithinOneOfTheDestinationDoesNothing) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(2, 3, 0));
  gmMoveBiped& biped = Biped(soldier);
  // The end is sqrt(0.81 + 0.04 + 0.09), about 0.97, away: just inside the limit.
  biped.Start(&Path(soldier, mlVector3D(2.9f, 3.2f, 0.3f)));
  EXPECT_FALSE(biped.IsActive());
  EXPECT_FALSE(BodyOf(soldier).GetMixer()->IsPlaying(Anim::Loop));
  biped.Update(0.1f);
  EXPECT_EQ(BodyOf(soldier).GetPosition().x, 2.0f);
  // A real start, then a too-short one leaves it walking its first path.
  biped.Start(&Path(soldier, mlVector3D(12, 3, 0)));
  ASSERT_TRUE(biped.IsActive());
  // No update has run since the real start, so the body is still at x = 2 and this end is 0.5
  // away. The call has to give up before it touches the path in use.
  biped.Start(&Path(soldier, mlVector3D(2.5f, 3, 0)));
  EXPECT_TRUE(biped.IsActive());
  EXPECT_EQ(biped.GetSteeringPath()->GetDestination().x, 12.0f);
  biped.SnapStop();
  EXPECT_FALSE(biped.IsActive());
}

TEST_F(BipedFixture, ItArrivesAndSnapsToAStopAndStopsItselfWhenTheStoppingDistanceReachesTheEnd) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(0, 0, 0));
  gmMoveBiped& biped = Biped(soldier);
  biped.Start(&Path(soldier, mlVector3D(6, 0, 0)));
  bool stopped = false;
  int frame = 0;
  // Stopping is gathered over the frames because it shows only on the way to the end, not in the
  // final state. The limit of 100 frames, 10 s, keeps a walk that does not arrive from hanging the
  // test.
  for (; frame < 100 && biped.IsActive(); ++frame) {
    biped.Update(0.1f);
    stopped = stopped || biped.Stopping();
  }
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(biped.IsActive());
  EXPECT_EQ(BodyOf(soldier).GetPosition().x, 6.0f);
  EXPECT_EQ(BodyOf(soldier).GetMixer()->GetPlaybackSpeed(Anim::Loop), 1.0f) << "SnapStop's rate: max(floor, 1)";
}

TEST_F(BipedFixture, SurfaceFootstepsFollowTheGroundsFlags) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(0, 0, 0));
  gmMoveBiped& biped = Biped(soldier, [](gmMoveBipedStaticData& d) { d.surfaceFootsteps = true; });
  // The flags are written straight into the body's height map result, so no real ground is needed.
  // The helper is handed out const, hence the cast.
  auto* ground = const_cast<gmHeightMapResultHelper*>(BodyOf(soldier).GetHeightMapHelper()->ResultHelper());
  ASSERT_NE(ground, nullptr);
  struct Case {
    unsigned int flags;
    int sound;
  };
  // The ground's flags pick a sound, and a footstep sound of 10 instead of 9 gives the one after
  // it. 0x8004 holds both 0x4 and 0x8000 and gives 13, so 0x4 wins; with no flag set the result is
  // the same as for 0x8000, 16.
  const Case cases[] = {{0x4, 13}, {0x1, 13}, {0x8000, 16}, {0x8004, 13}, {0x20000, 19}, {0x10000, 13}, {0, 16}};
  for (const int base : {9, 10}) {
    biped.GetStaticData().footstepSound = base;
    for (const Case& c : cases) {
      ground->surfaceFlags = c.flags;
      EXPECT_EQ(biped.FootstepSound(), c.sound + (base == 10 ? 1 : 0)) << std::hex << c.flags << " base " << base;
    }
  }
  biped.GetStaticData().surfaceFootsteps = false;
  // The loop's last pass left the sound at 10, which comes back unchanged once the surface choice
  // is off.
  EXPECT_EQ(biped.FootstepSound(), 10) << "the footstep sound itself";
}

TEST_F(BipedFixture, AHitFromEachSideChoosesItsReaction) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(0, 0, 0));
  gmMoveBiped& biped = Biped(soldier, [](gmMoveBipedStaticData& d) {
    // Slots 6 to 9 hold 100 plus their own number, so the ID returned names the slot: 109 is slot
    // 9. The IDs are only chosen here, not played, so they need no entry in the mixer's table.
    for (int i = 6; i <= 9; ++i) d.anims[i] = 100 + i;
  });
  EXPECT_EQ(biped.ChooseHitAnimID(mlVector3D(1, 0, 0)), 109) << "along the facing";
  EXPECT_EQ(biped.ChooseHitAnimID(mlVector3D(-1, 0, 0)), 108) << "against it";
  EXPECT_EQ(biped.ChooseHitAnimID(mlVector3D(0, 1, 0)), 107);
  EXPECT_EQ(biped.ChooseHitAnimID(mlVector3D(0, -1, 0)), 106);
}

TEST_F(BipedFixture, TheShuffleTakesItsCycleFromTheWayItGoesAgainstTheWayItFaces) {
  struct Case {
    const char* name;
    mlVector3D end;
    int cycle;
  };
  const Case cases[] = {{"towards the target", {10, 0, 0}, Anim::Loop},
                        {"away from it", {-10, 0, 0}, Anim::Idle},
                        {"across, to the left", {0, 10, 0}, Anim::Alert},
                        {"across, to the right", {0, -10, 0}, Anim::Fire}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tsCommand::Soldier& soldier = Soldier(mlVector3D(0, 0, 0));
    tsCommand::Soldier& target = Soldier(mlVector3D(20, 0, 0));
    gmShuffleBiped& shuffle = Shuffle(soldier);
    shuffle.Start(&Path(soldier, c.end), &target);
    ASSERT_TRUE(shuffle.IsActive());
    EXPECT_EQ(shuffle.GetCurrentAnim(), c.cycle);
    EXPECT_TRUE(BodyOf(soldier).GetMixer()->IsPlaying(c.cycle));
    EXPECT_TRUE(shuffle.IsBlendingIn());
    for (int frame = 0; frame < 10; ++frame) shuffle.Update(0.1f);
    // It keeps facing the target while it goes.
    const mlVector3D facing = BodyOf(soldier).GetOrientation().TransformVectorX();
    // 0.99 allows about 8 degrees, because the bearing itself swings as the soldier goes across:
    // after 2 units, a target 20 away has shifted by about 5.7 degrees. A body that turned into
    // its way of travel would fail in the other three directions.
    EXPECT_GT(facing.x, 0.99f);
  }
}

TEST_F(BipedFixture, ASharedShuffleCyclePlaysInReverseTheWayItsFlagsSay) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(0, 0, 0));
  gmShuffleBiped& shuffle = Shuffle(soldier);
  gmShuffleBipedStaticData& d = shuffle.GetStaticData();
  d.sharedForwardBackward = true;
  d.anims[1] = Anim::Loop;  // one animation for both ways
  // With one animation for both ways, this flag says whether going forwards plays it forwards. The
  // path runs along +x, the way the body faces, so it takes cycle 0 and, with the flag false,
  // plays it in reverse.
  d.forwardPlaysForwards = false;
  shuffle.Start(&Path(soldier, mlVector3D(10, 0, 0)));
  EXPECT_TRUE(BodyOf(soldier).GetMixer()->GetPlayReverse(Anim::Loop)) << "cycle 0 in reverse";
  EXPECT_EQ(shuffle.GetMaxSpeed(), 3.4028235e37f * BodyOf(soldier).GetGlobalSpeedScale());
}

namespace bipedTest {

// A weapon always ready that counts its shots and does not aim.
class CountingWeapon : public gmActorWeapon {
 public:
  using gmActorWeapon::gmActorWeapon;
  // Readiness and aiming are fixed so that a shot depends on the movement's own checks alone.
  bool IsReadyToFire() override { return true; }
  void CalculateTarget() override {}
  void Aim() override {}
  bool Fire(const mlVector3D&) override {
    ++shots;
    return true;
  }
  int shots = 0;
};

}  // namespace bipedTest

TEST_F(BipedFixture, AShufflingWeaponFiresOnlyFacingItsEnemyButWaitsItsIntervalEitherWay) {
  // After that first step the enemy at 10 degrees is about 9.2 degrees off and the one at 14 about
  // 13.2, so each stays on its own side of 11.5.
  struct Case {
    const char* name;
    mlVector3D enemy;  // from the soldier
    float pitch;       // of the body's facing, downwards
    bool fires;
  };
  // acos 0.98 is about 11.5 degrees; the first step (0.15 along +y) turns the bearing about a degree nearer.
  const Case cases[] = {
      {"ahead", {10, 0, 0}, 0.0f, true},
      {"10 degrees off", {10.0f * 0.98481f, 10.0f * 0.17365f, 0}, 0.0f, true},
      {"14 degrees off", {10.0f * 0.97030f, 10.0f * 0.24192f, 0}, 0.0f, false},
      {"ahead, the facing pitched down 0.5", {10, 0, 0}, 0.5f, true},
      {"above a facing pitched down 0.5: 1.19 apart in height", {10, 0, 10}, 0.5f, false},
  };
  // The bearing is judged flat and the height apart from it. Pitched down 0.5, the facing is about
  // (0.88, 0, -0.48); a full dot product with an enemy ahead would be 0.88, below 0.98, yet the
  // weapon fires. For the enemy at (10, 0, 10) the direction's z is 0.71, and 0.71 + 0.48 = 1.19
  // is too far apart.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tsCommand::Soldier& soldier = Soldier(mlVector3D(0, 0, 0));
    gmShuffleBiped& shuffle = Shuffle(soldier);
    CountingWeapon weapon(&BodyOf(soldier));
    weapon.GetSetup()->fireInterval = 0.5f;
    shuffle.GetStaticData().weaponData[0].weapon = &weapon;
    gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
    knows->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE | gmKnowledgeModel::KNOW_CAN_SHOOT, true);
    knows->m_lastSeenTime = 0.0f;
    knows->SetOpponentPosition(c.enemy);
    shuffle.Start(&Path(soldier, mlVector3D(0, 30, 0)));
    // Set after Start and just before the single Update, so that this is the facing the shot is
    // judged by.
    BodyOf(soldier).SetOrientation(mlQuaternion(mlAxis::Y, c.pitch));
    shuffle.Update(0.1f);
    EXPECT_EQ(weapon.shots, c.fires ? 1 : 0);
    // The interval starts again whether or not the shot was let off: 0.5 less the frame of 0.1
    // leaves 0.4. A held shot is therefore not tried again on the very next frame.
    EXPECT_NEAR(shuffle.GetStaticData().weaponData[0].cooldown, 0.4f, 1e-5f) << "the interval less the frame";
  }
}

TEST_F(BipedFixture, AnInitialDelayOfTwoSecondsHoldsTheFirstShot) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(0, 0, 0));
  gmShuffleBiped& shuffle = Shuffle(soldier);
  CountingWeapon weapon(&BodyOf(soldier));
  weapon.GetSetup()->fireInterval = 0.5f;
  shuffle.GetStaticData().weaponData[1].weapon = &weapon;
  shuffle.GetStaticData().weaponData[1].initialDelay = 2.0f;
  gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
  knows->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE | gmKnowledgeModel::KNOW_CAN_SHOOT, true);
  knows->m_lastSeenTime = 0.0f;
  knows->SetOpponentPosition(mlVector3D(0, 50, 0));
  shuffle.Start(&Path(soldier, mlVector3D(0, 40, 0)));
  int firstShot = -1;
  for (int frame = 0; frame < 40 && firstShot < 0; ++frame) {
    // The facing towards the enemy on +y is put back before each update, so that only the delay
    // can hold the shot.
    BodyOf(soldier).SetOrientation(mlQuaternion(mlAxis::Z, mlHalfPi));
    shuffle.Update(0.1f);
    if (weapon.shots > 0) firstShot = frame;
  }
  ASSERT_GE(firstShot, 0);
  // Frames count from 0, so a shot in frame 20 comes after 20 whole frames, or 2 s. The upper
  // bound of 21 leaves one frame for rounding in the repeated steps of 0.1.
  EXPECT_GE(static_cast<float>(firstShot) * 0.1f, 2.0f - 1e-4f) << "no shot before 2 s";
  EXPECT_LE(firstShot, 21);
}

namespace bipedTest {

class FootstepVoices : public BipedFixture {
 protected:
  FootstepVoices() {
    m_sound.Start(tsSoundListFile({{"BadBot_Footstep_Light", 6.0f, 0.5f, 1.0f, 1.0f, 2, {"AlertLight"}}}));
    gmSoundSystem3::BeginFrame();
    // The voices are static and outlast a test, so they are cleared on the way in and on the way
    // out; otherwise handles from an earlier test could still fill the slots.
    gmMoveBiped::ClearFootstepVoices();
  }
  ~FootstepVoices() override {
    gmMoveBiped::ClearFootstepVoices();
    // This body runs before m_sound is destroyed and before the base fixture shuts the event
    // system down, so the frame opened in the constructor is closed while the sound system is up.
    // The check skips a device that is gone or a frame already ended.
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }
  tsSoundGame m_sound;
};

}  // namespace bipedTest

TEST_F(FootstepVoices, TheEleventhFootstepTakesTheOldestVoice) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(0, 0, 0));
  gmMoveBiped& biped = Biped(soldier);
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  ASSERT_NE(player, nullptr);
  unsigned int handles[gmMoveBiped::c_footstepVoices];
  // The first ten footsteps fill the slots in order, step i in slot i. Handles rise with each new
  // voice, which lets the end of the test tell the new voice in slot 0 from the old ones.
  for (int i = 0; i < gmMoveBiped::c_footstepVoices; ++i) {
    biped.PlayFootstep(gmSoundID_BadBot_Footstep_Light, 6);
    handles[i] = gmMoveBiped::GetFootstepVoice(i);
    ASSERT_NE(handles[i], 0u) << i;
    if (i > 0) {
      EXPECT_GT(handles[i], handles[i - 1]);
    }
  }
  for (const unsigned int h : handles) EXPECT_TRUE(player->IsVoicePlaying(h, false));
  // The slots are reused in turn, so the eleventh step comes back to slot 0. The voice there is
  // stopped as its handle is replaced, and the other nine slots keep theirs.
  biped.PlayFootstep(gmSoundID_BadBot_Footstep_Light, 6);
  EXPECT_FALSE(player->IsVoicePlaying(handles[0], false)) << "the oldest was stopped";
  EXPECT_GT(gmMoveBiped::GetFootstepVoice(0), handles[9]) << "and its slot holds the new voice";
  for (int i = 1; i < gmMoveBiped::c_footstepVoices; ++i) EXPECT_EQ(gmMoveBiped::GetFootstepVoice(i), handles[i]);
}

// Squad members keep together: in formation each walks no faster than the squad's slowest patrol speed (but never
// below half its own), sent to find the enemy each keeps to its slowest active, alert walker; otherwise, or out of
// a squad, each walks at its own speed.
namespace bipedTest {
// A soldier that joins squads.
class SquadWalker : public tsCommand::Soldier {
 public:
  using tsCommand::Soldier::Soldier;
  void Join(gmSquad& squad) { JoinedSquad(&squad, squad.AddMember(this)); }
};
}  // namespace bipedTest

TEST_F(BipedFixture, SquadMembersMatchTheirWalkingSpeed) {
  // Top speeds 2, 1.5 and 0.8 (no pauses: each average is its top speed).
  const float tops[] = {2.0f, 1.5f, 0.8f};
  // Each tuning is allocated on its own because a biped is given its address: the vector may grow
  // and move its pointers, but the tunings stay where they are.
  std::vector<std::unique_ptr<utSteeringPath_StaticData>> tunings;
  std::vector<std::unique_ptr<SquadWalker>> soldiers;
  std::vector<gmMoveBiped*> bipeds;
  for (int i = 0; i < 3; ++i) {
    m_bodies.push_back(std::make_unique<tsMove::Actor>(m_prototype.get()));
    tsMove::Actor& body = *m_bodies.back();
    body.Startup();
    soldiers.push_back(std::make_unique<SquadWalker>(body));
    SquadWalker& soldier = *soldiers.back();
    body.SetPosition(mlVector3D(0.0f, 5.0f * static_cast<float>(i), 0.0f));
    tunings.push_back(std::make_unique<utSteeringPath_StaticData>(m_tuning));
    tunings.back()->maxSpeed = tops[i];
    auto* biped = new gmMoveBiped(&BodyOf(soldier), tunings.back().get());
    biped->GetStaticData().anims[gmMoveBipedStaticData::Anim_Walk] = Anim::Loop;
    BodyOf(soldier).AddCommand(biped);
    BodyOf(soldier).move = biped;
    soldier.SetStatus(gmCreatureBase::Status_Active);
    soldier.SetStateFlag(gmCreatureAI::AISTATE_ALERT);
    bipeds.push_back(biped);
  }
  struct Case {
    const char* name;
    bool squad;
    bool formation;
    int manoeuvre;
    bool slowestAlert;  // the slowest walker (0.8) alert
    float scales[3];
  };
  const int find = gmSquad::c_manoeuvreFindEnemy;
  // A scale is the slowest counted top speed over the walker's own, held between 0.5 and 1. With
  // 0.8 the slowest, 0.8 / 2 = 0.4 is raised to 0.5, 0.8 / 1.5 is about 0.53 and 0.8 / 0.8 is 1.
  // When that walker is not alert the slowest is 1.5: 1.5 / 2 = 0.75, and 1.5 / 0.8 is cut to 1.
  const Case cases[] = {
      {"no squad", false, false, 0, true, {1.0f, 1.0f, 1.0f}},
      {"in formation", true, true, 0, true, {0.5f, 0.8f / 1.5f, 1.0f}},
      {"sent to find the enemy", true, false, find, true, {0.5f, 0.8f / 1.5f, 1.0f}},
      {"sent to find it, the slowest not alert", true, false, find, false, {0.75f, 1.0f, 1.0f}},
      {"another manoeuvre out of formation", true, false, find + 1, true, {1.0f, 1.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gmSquad squad(0, 3);
    if (c.squad)
      for (auto& soldier : soldiers) soldier->Join(squad);
    squad.SetInFormation(c.formation);
    squad.SetManoeuvre(c.manoeuvre);
    if (c.slowestAlert)
      soldiers[2]->SetStateFlag(gmCreatureAI::AISTATE_ALERT);
    else
      soldiers[2]->ClearStateFlag(gmCreatureAI::AISTATE_ALERT);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(bipeds[static_cast<std::size_t>(i)]->CalculateSpeedScaler(), c.scales[i], 1e-5f) << i;
    // The fastest walks at its scaled speed once it has picked up.
    gmMoveBiped& fastest = *bipeds[0];
    // The end is measured from where the walker is now, as it has moved on in earlier cases. In 4
    // s it covers at most 8 of the 200 units, so it is not yet slowing down when its speed is
    // read.
    fastest.Start(&Path(*soldiers[0], soldiers[0]->GetPosition() + mlVector3D(200, 0, 0)));
    for (int frame = 0; frame < 40; ++frame) fastest.Update(0.1f);
    EXPECT_NEAR(fastest.GetSteeringPath()->speed, 2.0f * c.scales[0], 1e-3f);
    fastest.SnapStop();
    // The squad is local to this pass, so its members leave before it is destroyed; otherwise they
    // would carry a pointer to a dead squad into the next case.
    for (auto& soldier : soldiers)
      if (soldier->GetSquad() != nullptr) soldier->LeaveSquad();
  }
  soldiers.clear();
}
