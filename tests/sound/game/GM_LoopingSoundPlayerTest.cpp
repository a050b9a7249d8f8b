/*
 * Plays looping sounds through a test level and reads the result straight from the player's slots.
 * Start builds the level from a four-sound list, loads zones and placed sounds, and fetches the
 * player; the tests then let time pass with level.Frames, or call the player themselves between
 * BeginFrame and EndFrame. They follow slots from being taken, through delay, volume, pitch bend
 * and mute, to their release. The last tests build a level inside a child process, because running
 * out of slots or naming a wrong sound ends the program.
 */
#include "sound/game/GM_LoopingSoundPlayer.h"

#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundNodeImmediate.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundZoneManager_PS2.h"
#include "tests/sound/TS_SoundLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Params = gmLoopingSoundPlayer::loopingSoundParams;

// The second number in a row is the volume the tests later read back, 0.8 for Lava and 0.6 for
// Wind_Cold. The last row differs in its stem, 1, which PlayVoice refuses.
std::string LoopingSoundList() {
  return tsSoundListFile({
      {"Lava", 4.0f, 0.8f, 1.0f, 1.0f, 8 | 2, {"Bubble"}},
      {"Waterfall", 4.0f, 0.5f, 1.0f, 1.0f, 8 | 2, {"Falls"}},
      {"Wind_Cold", 4.0f, 0.6f, 1.0f, 1.0f, 8 | 2, {"Gust"}},
      {"VC_Quip_Death", 1.0f, 1.0f, 1.0f, 1.0f, 1, {"Quip"}},
  });
}

// An ambience of -1 leaves the place to the looping player, while 0 or above keeps it out. Other
// fields, such as the radii, stay at their defaults for the caller to change.
tsSoundPlaceData Place(const std::string& type, const std::string& sound, tsVector position, float delay = 0.0f,
                       int ambience = -1) {
  tsSoundPlaceData place;
  place.type = type;
  place.sound = sound;
  place.position = position;
  place.delay = delay;
  place.ambience = ambience;
  return place;
}

class LoopingSounds : public ::testing::Test {
 protected:
  void Start(const std::vector<tsSoundPlaceData>& places = {}, const std::vector<tsSoundZoneData>& zones = {}) {
    level.Start(LoopingSoundList());
    level.Load(zones, places);
    player = gmLoopingSoundPlayer::Instance();
    ASSERT_NE(player, nullptr);
  }
  // The slots in use, in slot order.
  std::vector<const Params*> InUse() const {
    std::vector<const Params*> slots;
    for (int i = 0; i < gmLoopingSoundPlayer::kSlotCount; ++i)
      if (gmLoopingSoundPlayer::GetSlot(i).flags & gmLoopingSoundPlayer::Flag_InUse)
        slots.push_back(&gmLoopingSoundPlayer::GetSlot(i));
    return slots;
  }
  // Searches only the slots in use, because a freed slot's node has ID 0. Gives null once the
  // sound is gone.
  const Params* SlotOf(unsigned int id) const {
    for (const Params* slot : InUse())
      if (slot->node->GetUniqueID() == id) return slot;
    return nullptr;
  }
  // Gives the play a frame of its own; tests that are already inside a frame call PlayVoice
  // directly.
  unsigned int Play(gmSoundID id, tsVector at = {0, 0, 0}, bool noZone = false) {
    gmSoundSystem3::BeginFrame();
    const unsigned int unique = player->PlayVoice(id, mlVector3D(at[0], at[1], at[2]), false, 5, noZone, false);
    gmSoundSystem3::EndFrame();
    return unique;
  }

  tsSoundLevel level;
  gmLoopingSoundPlayer* player = nullptr;
};

TEST_F(LoopingSounds, LevelPointsAndBoxesWaitForTheirDelayAndAmbienceObjectsAreLeftAlone) {
  tsSoundPlaceData box = Place("SoundBox", "Waterfall", {10, 0, 0}, 0.5f);
  // With its centre at x = 10 and a radius of 2, the box's nearest point to the origin is x = 8.
  box.radii = {2, 1, 1};
  tsSoundPlaceData quiet = Place("SoundPoint", "Lava", {3, 0, 0}, 1.0f);
  quiet.pan = false;
  quiet.doppler = true;
  Start({Place("SoundPoint", "Lava", {-5, 0, 0}), box, quiet, Place("SoundPoint", "Wind_Cold", {0, 0, 0}, 0.0f, 0),
         Place("SoundSpline", "Wind_Cold", {0, 0, 0}, 0.0f, 6)});
  const std::vector<const Params*> slots = InUse();
  ASSERT_EQ(slots.size(), 3u) << "the ambience's point and spline are not the looping player's";
  EXPECT_EQ(slots[0]->node->GetSoundID(), gmSoundID_Lava);
  EXPECT_EQ(slots[1]->node->GetSoundID(), gmSoundID_Waterfall);
  EXPECT_NE(slots[1]->behaviour, nullptr) << "a box sounds from its nearest point";
  EXPECT_FLOAT_EQ(slots[1]->node->GetPosition().x, 8.0f) << "the listener at the origin hears the box's west face";
  EXPECT_EQ(slots[2]->flags & (gmLoopingSoundPlayer::Flag_Pans | gmLoopingSoundPlayer::Flag_Doppler),
            gmLoopingSoundPlayer::Flag_Doppler);
  for (const Params* slot : slots) {
    EXPECT_EQ(slot->node->GetPriority(), gmLoopingSoundPlayer::kLevelSoundPriority);
    EXPECT_EQ(slot->flags & gmLoopingSoundPlayer::Flag_Playing, 0u);
  }
  EXPECT_EQ(slots[0]->node->GetUniqueID(), 1u);
  EXPECT_EQ(slots[2]->node->GetUniqueID(), 3u);

  const float dt = 0.125f;
  // -1 means not started yet, and only the first frame seen playing is kept. The clock reads 0.125
  // times the frame number, exactly, since 0.125 is a power of two: a delay of 0.5 is only
  // equalled in frame 4 and passed in frame 5, and 1.0 is passed in frame 9.
  std::vector<int> started(3, -1);
  for (int frame = 1; frame <= 15; ++frame) {
    level.Frames(1, dt);
    for (std::size_t i = 0; i < slots.size(); ++i)
      if (started[i] < 0 && (slots[i]->flags & gmLoopingSoundPlayer::Flag_Playing)) started[i] = frame;
  }
  EXPECT_EQ(started, (std::vector<int>{1, 5, 9})) << "each starts once the clock has passed its delay";
  EXPECT_EQ(slots[2]->node->GetSoundNodeState(), 1) << "a looping node stays started";
  // Not panning: straight ahead of the listener (facing along X) at the sound's distance.
  level.PlaceListener({0, 5, 0});
  level.Frames(1, dt);
  const mlVector3D ahead = slots[2]->node->GetPosition();
  EXPECT_NEAR(ahead.x, std::sqrt(9.0f + 25.0f), 1e-3f);
  EXPECT_NEAR(ahead.y, 5.0f, 1e-3f);
}

// The level clock starts again with each level: a sound 35 s into a level that began 40 s after power-on
// waits its 35 s, and the clock does not stop at 30 s.
TEST_F(LoopingSounds, ALevelStartedLateStillWaitsForEachDelay) {
  Start();
  level.Frames(40, 1.0f);
  EXPECT_FLOAT_EQ(player->GetLevelClock(), 40.0f);
  // Loading sets the clock back to 0 even though the player has already run for 40 s.
  level.Load({}, {Place("SoundPoint", "Lava", {0, 0, 0}, 35.0f)});
  EXPECT_FLOAT_EQ(player->GetLevelClock(), 0.0f);
  const Params* slot = InUse().at(0);
  int started = -1;
  for (int second = 1; second <= 40 && started < 0; ++second) {
    level.Frames(1, 1.0f);
    if (slot->flags & gmLoopingSoundPlayer::Flag_Playing) started = second;
  }
  EXPECT_EQ(started, 36) << "the first update whose clock is past 35 s";
}

TEST_F(LoopingSounds, PlaysTakeFreeSlotsAndGiveThemBack) {
  Start();
  const unsigned int first = Play(gmSoundID_Lava, {1, 2, 3});
  const unsigned int second = Play(gmSoundID_Waterfall);
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(second, 2u);
  const Params* slot = SlotOf(first);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->flags,
            gmLoopingSoundPlayer::Flag_InUse | gmLoopingSoundPlayer::Flag_Playing | gmLoopingSoundPlayer::Flag_Pans);
  EXPECT_FLOAT_EQ(slot->node->GetListenerVolume(), 0.8f);

  gmSoundSystem3::BeginFrame();
  // The setters answer with the sound's ID, or 0 if no playing sound has it; IDs start at 1, so 0
  // is free to mean this.
  EXPECT_EQ(player->SetVoiceVolume(first, 0.3f, true, false), first);
  EXPECT_FLOAT_EQ(slot->node->GetListenerVolume(), 0.3f);
  EXPECT_EQ(player->SetVoicePosition(first, mlVector3D(4, 0, 0), false), first);
  player->StopVoice(first, false);
  EXPECT_EQ(player->SetVoiceVolume(first, 0.3f, true, false), 0u) << "the stopped sound is gone";
  EXPECT_EQ(player->SetVoicePitch(first, 2.0f, false), 0u);
  player->StopVoice(first, false);  // nothing to stop
  gmSoundSystem3::EndFrame();
  // The first play took slot 0. Releasing it leaves the panning flag set and puts zone, depth, ID
  // and pitch back to their idle values, so these do not carry over to the slot's next sound.
  const Params& freed = gmLoopingSoundPlayer::GetSlot(0);
  EXPECT_EQ(freed.flags, gmLoopingSoundPlayer::Flag_Pans);
  EXPECT_EQ(freed.zoneID, -1);
  EXPECT_FLOAT_EQ(freed.depthInZone, -1.0f);
  EXPECT_EQ(freed.node->GetUniqueID(), 0u);
  EXPECT_FLOAT_EQ(freed.node->GetPitchBend(), 1.0f);
  EXPECT_EQ(InUse().size(), 1u);
}

TEST_F(LoopingSounds, AStoppedBoxKeepsItsBehaviourUntilEverythingStops) {
  Start({Place("SoundBox", "Waterfall", {10, 0, 0})});
  level.Frames(2);
  const Params& box = gmLoopingSoundPlayer::GetSlot(0);
  const unsigned int id = box.node->GetUniqueID();
  ASSERT_NE(box.behaviour, nullptr);
  gmSoundSystem3::BeginFrame();
  player->StopVoice(id, false);
  EXPECT_EQ(box.flags & gmLoopingSoundPlayer::Flag_InUse, 0u);
  EXPECT_NE(box.behaviour, nullptr) << "stopping keeps the box's behaviour";
  player->StopAllVoices();
  gmSoundSystem3::EndFrame();
  EXPECT_EQ(box.behaviour, nullptr);
}

TEST_F(LoopingSounds, TheBendOwnsThePitchWhileItGoesDown) {
  Start();
  const unsigned int id = Play(gmSoundID_Lava);
  const Params* slot = SlotOf(id);
  gmSoundSystem3::BeginFrame();
  player->StartSoundBendy();
  EXPECT_EQ(player->SetVoicePitch(id, 2.0f, false), id);
  EXPECT_FLOAT_EQ(slot->node->GetPitchBend(), 1.0f) << "ignored while bending down";
  gmSoundSystem3::EndFrame();
  // Half a second takes the pitch from 1.0 to 0.5. Another such frame would bring it to 0 at that
  // rate, but the bend stops at 0.4 and holds.
  level.Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(slot->node->GetPitchBend(), 0.5f);
  level.Frames(5, 0.5f);
  EXPECT_EQ(player->GetBendyState(), gmLoopingSoundPlayer::BendyState_Held);
  EXPECT_FLOAT_EQ(slot->node->GetPitchBend(), 0.4f);
  gmSoundSystem3::BeginFrame();
  EXPECT_EQ(player->SetVoicePitch(id, 2.0f, false), id);
  EXPECT_FLOAT_EQ(slot->node->GetPitchBend(), 0.8f) << "held: the pitch asked for, bent";
  const unsigned int bent = player->PlayVoice(gmSoundID_Waterfall, mlVector3DZero, false, 5, true, false);
  // The last argument exempts a sound from the bend: this one starts at 1.0, the one above at 0.4.
  const unsigned int straight = player->PlayVoice(gmSoundID_Waterfall, mlVector3DZero, false, 5, true, true);
  player->StopSoundBendy();
  gmSoundSystem3::EndFrame();
  EXPECT_FLOAT_EQ(SlotOf(bent)->node->GetPitchBend(), 0.4f);
  EXPECT_FLOAT_EQ(SlotOf(straight)->node->GetPitchBend(), 1.0f);
  // Going up, the pitch gains 1 a second: 0.8, 0.9, then 1.0. It does not return to the 2.0 asked
  // for while held.
  level.Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(slot->node->GetPitchBend(), 0.9f);
  level.Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(slot->node->GetPitchBend(), 1.0f) << "within 0.04 of its own pitch: there";
  // The bent Waterfall has the furthest to go, from 0.4 to 1.0 in six steps of 0.1; with the two
  // frames above, these five make seven.
  level.Frames(5, 0.1f);
  EXPECT_EQ(player->GetBendyState(), gmLoopingSoundPlayer::BendyState_Idle);
}

TEST_F(LoopingSounds, ATimedMuteRunsOutAndGivesEveryVolumeBack) {
  Start();
  const unsigned int positional = Play(gmSoundID_Lava, {0, 0, 0}, true);
  gmSoundSystem3::BeginFrame();
  const unsigned int immediate = player->PlayVoiceImmediate(gmSoundID_Wind_Cold, 0.5f, false);
  player->MuteSounds(true, 3);
  gmSoundSystem3::EndFrame();
  // Immediate sounds have a table of their own, so this one is number 0 although a positional
  // sound was played before it.
  const gmSoundNodeImmediate& node = gmLoopingSoundPlayer::GetImmediateNode(0);
  ASSERT_EQ(node.GetUniqueID(), immediate);
  EXPECT_FLOAT_EQ(SlotOf(positional)->node->GetListenerVolume(), 0.0f);
  EXPECT_FLOAT_EQ(node.GetVolume(), 0.0f);
  // The mute counts updates, not seconds: still silent after two, and the third gives the volumes
  // back.
  level.Frames(2);
  EXPECT_FLOAT_EQ(node.GetVolume(), 0.0f);
  level.Frames(1);
  EXPECT_FLOAT_EQ(SlotOf(positional)->node->GetListenerVolume(), 0.8f);
  EXPECT_FLOAT_EQ(node.GetVolume(), 0.6f);
  EXPECT_EQ(player->GetMuteCounter(), 0);
}

TEST_F(LoopingSounds, SuspendReleasesTheLevelsSounds) {
  Start({Place("SoundPoint", "Lava", {0, 0, 0}), Place("SoundBox", "Waterfall", {5, 0, 0})});
  level.Frames(1);
  gmSoundSystem3::BeginFrame();
  player->StartSoundBendy();
  player->Suspend();
  gmSoundSystem3::EndFrame();
  EXPECT_TRUE(InUse().empty());
  // Slot 1 held the box. Suspend frees its behaviour as well, which StopVoice alone would leave in
  // place.
  EXPECT_EQ(gmLoopingSoundPlayer::GetSlot(1).behaviour, nullptr);
  EXPECT_EQ(player->GetBendyState(), gmLoopingSoundPlayer::BendyState_Idle);
}

// Running out of slots stops the program: there is no sound to give up for a looping one.
TEST(LoopingSoundsDeath, TheSeventyFirstAndTheEleventhImmediateSoundAreFatal) {
  struct Case {
    bool immediate;
    int count;
    const char* line;
  };
  // Each count is one more than the limit in its message, so the last play of the loop is the one
  // that must stop the program.
  const Case cases[] = {{false, 71, "all 70 positional looping sounds are in use"},
                        {true, 11, "all 10 immediate looping sounds are in use"}};
  for (const Case& c : cases) {
    // Should every play succeed, the child would leave with code 0 and the check would fail.
    EXPECT_EXIT(
        {
          tsSoundLevel level;
          level.Start(LoopingSoundList());
          gmSoundSystem3::BeginFrame();
          for (int i = 0; i < c.count; ++i) {
            if (c.immediate)
              gmLoopingSoundPlayer::Instance()->PlayVoiceImmediate(gmSoundID_Lava, 0.0f, false);
            else
              gmLoopingSoundPlayer::Instance()->PlayVoice(gmSoundID_Lava, mlVector3DZero, false, 5, true, false);
          }
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), c.line);
  }
}

TEST(LoopingSoundsDeath, DialogueAndAnUnknownLevelSoundNameAreFatal) {
  EXPECT_EXIT(
      {
        tsSoundLevel level;
        level.Start(LoopingSoundList());
        gmSoundSystem3::BeginFrame();
        gmLoopingSoundPlayer::Instance()->PlayVoice(gmSoundID_VC_Quip_Death, mlVector3DZero, false, 5, true, false);
      },
      ::testing::ExitedWithCode(1), "sound \"VC_Quip_Death\" has stem 1, which this play rejects");
  // No sound is played here: loading a place with an unknown name is enough to end the program.
  EXPECT_EXIT(
      {
        tsSoundLevel level;
        level.Start(LoopingSoundList());
        level.Load({}, {Place("SoundPoint", "NoSuchSound", {0, 0, 0})});
      },
      ::testing::ExitedWithCode(1), "NoSuchSound");
}

}  // namespace
