/*
 * Drives the one-shot player through a test game with a small sound list, and checks how it hands
 * out, takes over and frees its nodes. A test calls Start, which leaves a sound frame open, plays
 * sounds in that frame, and calls Frames when time must pass. A play returns an ID, or 0 when it
 * was refused, and later checks go from that ID to a node through NodeWith or ask the player about
 * the ID. Lower priority numbers are more important.
 */
#include "sound/game/GM_OneShotSoundPlayer.h"

#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundNodeImmediate.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The fields after the name are MinDist, volume, lowest and highest pitch, stem and tones. 8 | 2
// makes 10 and 16 | 2 makes 18, the stems that the fatal messages quote. Boom is left out so that
// it can serve as the undefined sound.
std::string OneShotSounds() {
  return tsSoundListFile({
      {"Boom_Near", 4.0f, 0.8f, 1.0f, 1.0f, 2, {"Boom"}},
      {"UI_Scroll", 1.0f, 0.5f, 1.0f, 1.0f, 2, {"Click"}},
      {"Fusebond", 1.0f, 1.0f, 1.0f, 1.0f, 2, {"Link"}},
      {"VC_Quip_Death", 1.0f, 1.0f, 1.0f, 1.0f, 1, {"Quip"}},
      {"Rain", 1.0f, 1.0f, 1.0f, 1.0f, 8 | 2, {"Rain"}},
      {"Wind_Cold", 1.0f, 1.0f, 1.0f, 1.0f, 16 | 2, {"Wind"}},
      {"Alert_Heavy", 10.0f, 0.5f, 1.0f, 1.0f, 64 | 256 | 2, {"Siren"}},
  });
}

class OneShots : public ::testing::Test {
 protected:
  // A failed assertion returns from this method and not from the calling test, and then no frame
  // is opened.
  void Start(bool library = true) {
    game.Start(OneShotSounds(), library);
    player = gmOneShotSoundPlayer::Instance();
    ASSERT_NE(player, nullptr);
    gmSoundSystem3::BeginFrame();
  }
  // Runs before the fixture's members are destroyed, so the frame is closed while the game still
  // exists.
  void TearDown() override {
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }
  // Ends the open frame, runs `count` whole frames of `dt`, and opens the next.
  void Frames(int count, float dt = 1.0f / 60.0f) {
    // game.Frame runs a whole frame of its own, so the open one has to end first. Closing and
    // reopening adds no update: Frames(1, 0.25f) takes 0.25 off a delay.
    gmSoundSystem3::EndFrame();
    for (int i = 0; i < count; ++i) game.Frame(dt);
    gmSoundSystem3::BeginFrame();
  }
  unsigned int Boom(gmSoundList::soundPriority priority = 5, bool ignorePitchBend = false) {
    return player->PlayVoice(gmSoundID_Boom_Near, mlVector3DZero, false, priority, true, ignorePitchBend);
  }
  // Gives -1 when no positional node holds the ID, for example after a takeover. Callers hand the
  // result straight to GetNode, so the ID must still be held.
  int NodeWith(unsigned int id) const {
    for (int i = 0; i < gmOneShotSoundPlayer::kPositionalNodeCount; ++i)
      if (gmOneShotSoundPlayer::GetNode(i).GetUniqueID() == id) return i;
    return -1;
  }

  tsSoundGame game;
  gmOneShotSoundPlayer* player = nullptr;
};

TEST_F(OneShots, ThirtySixthSoundTakesOverByPriorityAndAge) {
  Start();
  // Fills the nodes in order, so node n holds ID n + 1.
  for (unsigned int expected = 1; expected <= 35; ++expected) EXPECT_EQ(Boom(), expected);
  EXPECT_EQ(Boom(6), 0u) << "less important than everything playing";
  // The refused sound used up no ID, so this one gets 36.
  const unsigned int taken = Boom(5);
  EXPECT_EQ(taken, 36u);
  EXPECT_EQ(NodeWith(taken), 0) << "the oldest, id 1, gave up its node";
  EXPECT_FALSE(player->IsVoicePlaying(1, false));

  // Two of the busy nodes play less important sounds: a priority 4 sound takes the older of them.
  gmOneShotSoundPlayer::GetNode(20).SetPriority(6);
  // Node 10 holds ID 11 and node 20 holds ID 21, so node 10 is the older. It is changed second, so
  // picking the node that was changed first would fail the test.
  gmOneShotSoundPlayer::GetNode(10).SetPriority(6);
  const unsigned int important = Boom(4);
  EXPECT_EQ(NodeWith(important), 10);
  EXPECT_EQ(gmOneShotSoundPlayer::GetNode(20).GetPriority(), 6);
}

TEST_F(OneShots, TheEleventhImmediateSoundStopsTheOldestWithANewID) {
  Start();
  for (unsigned int expected = 1; expected <= 10; ++expected)
    EXPECT_EQ(player->PlayVoiceImmediate(gmSoundID_UI_Scroll, 0.0f, false), expected);
  // The angle differs from the 0.0 of the ten before it, so reading 1.0 back from node 0 shows
  // that the node was set up anew and not just renumbered.
  const unsigned int eleventh = player->PlayVoiceImmediate(gmSoundID_UI_Scroll, 1.0f, false);
  EXPECT_EQ(eleventh, 11u);
  EXPECT_EQ(gmOneShotSoundPlayer::GetImmediateNode(0).GetUniqueID(), 11u);
  EXPECT_FLOAT_EQ(gmOneShotSoundPlayer::GetImmediateNode(0).GetAngle(), 1.0f);
  EXPECT_FALSE(player->IsVoicePlaying(1, true));
  EXPECT_TRUE(player->IsVoicePlaying(11, true));
  EXPECT_TRUE(player->IsVoicePlaying(11, false)) << "the positional nodes are searched first, then these";
}

TEST_F(OneShots, ANodeIsFreedInTheUpdateFindingItsVoiceSilentThe21stTime) {
  Start(false);  // with the library off every voice is silent
  const unsigned int id = Boom();
  const unsigned int immediate = player->PlayVoiceImmediate(gmSoundID_UI_Scroll, 0.0f, false);
  // Below state 4 a node counts as playing without asking its voice. Update 3 reaches state 4,
  // updates 4 to 23 find silence 20 times, and update 24 frees the node.
  Frames(3);
  EXPECT_EQ(gmOneShotSoundPlayer::GetNode(NodeWith(id)).GetSoundNodeState(), 4) << "three settling frames";
  Frames(20);
  EXPECT_TRUE(player->IsVoicePlaying(id, false)) << "found silent 20 times";
  EXPECT_TRUE(player->IsVoicePlaying(immediate, true));
  Frames(1);
  EXPECT_FALSE(player->IsVoicePlaying(id, false)) << "the 21st";
  EXPECT_FALSE(player->IsVoicePlaying(immediate, true));
  EXPECT_EQ(player->SetVoicePitch(id, 2.0f, false), 0u) << "a freed ID controls nothing";
}

TEST_F(OneShots, DelayedSoundsPlayOnceTheirDelayIsBelowZero) {
  Start();
  player->PlayVoiceDelayed(gmSoundID_Boom_Near, mlVector3DZero, 0.0f, false, 5, true, false);
  player->PlayVoiceDelayed(gmSoundID_Boom_Near, mlVector3DZero, 0.5f, false, 5, true, false);
  // The second delay goes 0.5, 0.25, 0, -0.25. These values are exact in binary, so the boundary
  // at 0 is really met. The next unique ID shows how many sounds have started so far.
  Frames(1, 0.25f);
  EXPECT_EQ(gmOneShotSoundPlayer::GetNextUniqueID(), 2u) << "delay 0 plays in the first update";
  EXPECT_EQ(player->GetDelayedCount(), 1);
  Frames(1, 0.25f);
  EXPECT_EQ(gmOneShotSoundPlayer::GetNextUniqueID(), 2u) << "a delay reaching exactly 0 waits";
  Frames(1, 0.25f);
  EXPECT_EQ(gmOneShotSoundPlayer::GetNextUniqueID(), 3u);
  EXPECT_EQ(player->GetDelayedCount(), 0);
  // No update runs between these plays, so nothing leaves the queue while it fills: ten fit and
  // the last two are dropped.
  for (int i = 0; i < 12; ++i)
    player->PlayVoiceDelayed(gmSoundID_Boom_Near, mlVector3DZero, 1.0f, false, 5, true, false);
  EXPECT_EQ(player->GetDelayedCount(), 10) << "a full queue drops the rest";
}

TEST_F(OneShots, MutingSilencesPlayingSoundsAndDropsTheDelayQueueForGood) {
  Start();
  const unsigned int id = Boom();
  const unsigned int menu = player->PlayVoiceImmediate(gmSoundID_UI_Scroll, 0.0f, false);
  player->PlayVoiceDelayed(gmSoundID_Boom_Near, mlVector3DZero, 0.1f, false, 5, true, false);
  // A node is a fixed slot of the player, so these references read the same slots before, during
  // and after the mute.
  gmSoundNode& node = gmOneShotSoundPlayer::GetNode(NodeWith(id));
  gmSoundNodeImmediate& immediate = gmOneShotSoundPlayer::GetImmediateNode(0);
  gmSoundSystem3::Instance()->MuteSFX(true, -1);
  EXPECT_FLOAT_EQ(node.GetListenerVolume(), 0.0f);
  EXPECT_FLOAT_EQ(node.GetEmitterVolume(), 0.8f);
  EXPECT_FLOAT_EQ(immediate.GetVolume(), 0.0f);
  EXPECT_EQ(player->GetDelayedCount(), 0);
  // A volume set during the mute is accepted, as the returned ID shows, but is not applied until
  // the unmute.
  EXPECT_EQ(player->SetVoiceVolume(menu, 0.3f, true), menu);
  EXPECT_FLOAT_EQ(immediate.GetVolume(), 0.0f) << "kept for the unmute";
  const unsigned int whileMuted = Boom();
  EXPECT_FLOAT_EQ(gmOneShotSoundPlayer::GetNode(NodeWith(whileMuted)).GetListenerVolume(), 0.0f);
  gmSoundSystem3::Instance()->MuteSFX(false, -1);
  EXPECT_FLOAT_EQ(node.GetListenerVolume(), 0.8f);
  EXPECT_FLOAT_EQ(immediate.GetVolume(), 0.3f);
  // Twenty frames of 1/60 second make about 0.33 seconds, well past the delay of 0.1, so a sound
  // still queued would have started and taken an ID.
  Frames(20);
  EXPECT_EQ(gmOneShotSoundPlayer::GetNextUniqueID(), whileMuted + 1) << "the dropped sound never plays";
}

TEST_F(OneShots, WhileBendingOrReturningNewSoundsStartBent) {
  Start();
  player->StartSoundBendy();
  // No update has run since the bend began, so 0.4 is the pitch a new sound starts with and not
  // the result of bending down.
  EXPECT_FLOAT_EQ(gmOneShotSoundPlayer::GetNode(NodeWith(Boom())).GetPitchBend(), 0.4f);
  // The flag spares a sound the bent start but not the updates: this one starts at 1.0, and the
  // frame of 0.5 seconds below takes it to 0.5.
  EXPECT_FLOAT_EQ(gmOneShotSoundPlayer::GetNode(NodeWith(Boom(5, true))).GetPitchBend(), 1.0f);
  player->PlayVoiceImmediate(gmSoundID_Fusebond, 0.0f, true);
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(gmOneShotSoundPlayer::GetNode(1).GetPitchBend(), 0.5f) << "bent further each update";
  EXPECT_FLOAT_EQ(gmOneShotSoundPlayer::GetNode(0).GetPitchBend(), 0.4f) << "never below 0.4";
  EXPECT_FLOAT_EQ(gmOneShotSoundPlayer::GetImmediateNode(0).GetPitchBend(), 1.0f) << "the link's own sound";
  Frames(5, 0.5f);
  EXPECT_EQ(player->GetBendyState(), gmOneShotSoundPlayer::BendyState_Held);
  player->StopSoundBendy();
  EXPECT_FLOAT_EQ(gmOneShotSoundPlayer::GetNode(NodeWith(Boom())).GetPitchBend(), 0.4f) << "returning: still bent";
  // 0.4 + 0.3 makes 0.7, and the second such frame reaches 1.0, which ends the return.
  Frames(1, 0.3f);
  EXPECT_FLOAT_EQ(gmOneShotSoundPlayer::GetNode(0).GetPitchBend(), 0.7f) << "back up by dt a frame";
  Frames(1, 0.3f);
  EXPECT_FLOAT_EQ(gmOneShotSoundPlayer::GetNode(0).GetPitchBend(), 1.0f) << "snapped to the sound's pitch";
  EXPECT_EQ(player->GetBendyState(), gmOneShotSoundPlayer::BendyState_Idle);
}

TEST_F(OneShots, PlaysOfTheWrongStemAndIDZeroAreFatal) {
  Start();
  struct Case {
    gmSoundID id;
    bool immediate;
    const char* line;
  };
  const Case cases[] = {
      {gmSoundID_VC_Quip_Death, false, "PlayVoice: sound \"VC_Quip_Death\" has stem 1"},
      {gmSoundID_Rain, false, "PlayVoice: sound \"Rain\" has stem 10"},
      {gmSoundID_Wind_Cold, false, "PlayVoice: sound \"Wind_Cold\" has stem 18"},
      {gmSoundID_Rain, true, "PlayVoiceImmediate: sound \"Rain\" has stem 10"},
      {gmSoundID_Boom, false, "the stem of sound 24 \"Boom\", which \"soundlst.txt\" does not define"},
  };
  // EXPECT_EXIT runs its statement in a child process, so a fatal play leaves this player
  // untouched. That is why the play after the loop still gets ID 1.
  for (const Case& c : cases) {
    EXPECT_EXIT(c.immediate ? player->PlayVoiceImmediate(c.id, 0.0f, false)
                            : player->PlayVoice(c.id, mlVector3DZero, false, 5, true, false),
                ::testing::ExitedWithCode(1), c.line);
  }
  EXPECT_EQ(player->PlayVoiceImmediate(gmSoundID_VC_Quip_Death, 0.0f, false), 1u) << "dialogue plays immediate";
  EXPECT_EXIT(player->StopVoice(0, false), ::testing::ExitedWithCode(1), "StopVoice: unique ID 0 names no sound");
}

// The creature system as the alert sees it.
std::vector<gmSoundHearer> s_hearers;
// One call of the alertToSound hook. The hook lambdas capture nothing, so they reach their data
// through these file-level variables, which outlive the test and are therefore cleared or refilled
// at its start.
struct Alert {
  void* model;
  bool flag;
  float loudness;
  float squaredDistance;
};
std::vector<Alert> s_alerts;

TEST_F(OneShots, NonPositionalSoundsAlertCreaturesInHearingRange) {
  Start();
  s_alerts.clear();
  int models[4];
  // Distance and range are squares: 400 means 20, and 1000 means about 31.6. The addresses in
  // models serve as identities, and the ints behind them are not read.
  auto hearer = [&](int i, std::uint64_t type, float squaredDistance) {
    gmSoundHearer h;
    h.creature = &models[i];
    h.creatureType = type;
    h.knowledgeModel = &models[i];
    h.opponentDistanceSquared = squaredDistance;
    h.hearingRangeSquared = 1000.0f;
    return h;
  };
  s_hearers = {hearer(0, 1u << 10, 400.0f), hearer(1, 1u << 10, 25.0f), hearer(2, 1u << 0, 4.0f),
               hearer(3, 1u << 26, 2000.0f)};
  gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  hooks.nextSoundHearer = [](void*& cursor, gmSoundHearer& out) {
    // The cursor carries an index in place of a pointer: null reads as 0, and storing next + 1
    // moves on to the following hearer.
    std::size_t next = reinterpret_cast<std::size_t>(cursor);
    if (next >= s_hearers.size()) return false;
    out = s_hearers[next];
    cursor = reinterpret_cast<void*>(next + 1);
    return true;
  };
  hooks.alertToSound = [](void* model, const mlVector3D&, bool flag, float loudness, float squaredDistance) {
    s_alerts.push_back({model, flag, loudness, squaredDistance});
  };
  player->PlayVoiceImmediate(gmSoundID_UI_Scroll, 0.0f, false);
  EXPECT_TRUE(s_alerts.empty()) << "its stem does not ask for it";
  player->PlayVoiceImmediate(gmSoundID_Alert_Heavy, 0.0f, false);
  ASSERT_EQ(s_alerts.size(), 2u) << "not the creature of another type, nor the one out of hearing range";
  EXPECT_EQ(s_alerts[0].model, &models[0]);
  EXPECT_TRUE(s_alerts[0].flag);
  // MinDist is 10 and the volume 0.5, so at distance 20 the loudness is 0.25. The other model, at
  // distance 5, is nearer than MinDist, and its loudness is not raised above 0.5.
  EXPECT_FLOAT_EQ(s_alerts[0].loudness, 0.5f * 10.0f / 20.0f);
  EXPECT_FLOAT_EQ(s_alerts[1].loudness, 0.5f) << "within MinDist: full volume";
  EXPECT_FLOAT_EQ(s_alerts[1].squaredDistance, 25.0f);
}

}  // namespace
