/*
 * Tests how sound zones act on the listener and on playing sounds, using small levels built from
 * made-up zone and place data. A test loads its zones, moves the listener, runs frames, and then
 * reads the manager's zone and return level, the volumes of sound nodes, or the effect records in
 * the driver's packets. Zones are numbered by their place in the loaded list, and -1 means no
 * zone. The listener's zone is read after a frame has run, so the number of frames a test runs is
 * part of what it checks.
 */
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundZoneManager_PS2.h"
#include "sound/library/ps2/AU_DriverFormat_PS2.h"
#include "tests/sound/TS_SoundLevel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kReverb = gmSoundZone_PS2::ZoneType_Reverb;
constexpr int kOcclusion = gmSoundZone_PS2::ZoneType_Occlusion;
constexpr int kAmbience = gmSoundZone_PS2::ZoneType_Ambience;
// Preset numbers; the driver records show them as the effects "Hall" and "Room".
constexpr int kHall = 5;
constexpr int kRoom = 1;

// The 0.8 in the Lava row is the emitter volume from which the expected listener volumes below are
// worked out.
std::string LevelSounds() {
  return tsSoundListFile({
      {"Lava", 4.0f, 0.8f, 1.0f, 1.0f, 8 | 2, {"Bubble"}},
      {"Waterfall", 4.0f, 0.5f, 1.0f, 1.0f, 8 | 2, {"Falls"}},
  });
}

// The radii are half sizes: centre 2 with radius 5 covers x from -3 to 7. Fields not set here keep
// their defaults.
tsSoundZoneData Box(tsVector centre, tsVector radii, int type) {
  tsSoundZoneData zone;
  zone.position = centre;
  zone.radii = radii;
  zone.type = type;
  return zone;
}

tsSoundZoneData Room(tsVector centre, int preset, float returnLevel) {
  tsSoundZoneData zone = Box(centre, {5.0f, 5.0f, 5.0f}, kReverb);
  zone.preset = preset;
  zone.returnLevel = returnLevel;
  zone.wet = 0.6f;
  zone.dry = 0.9f;
  return zone;
}

// With radius 4, bunkers centred at x = 0 and x = 6 overlap between 2 and 4, which the merging
// test relies on.
tsSoundZoneData Bunker(tsVector centre, float occlusion) {
  tsSoundZoneData zone = Box(centre, {4.0f, 4.0f, 4.0f}, kOcclusion);
  zone.occlusion = occlusion;
  return zone;
}

tsSoundPlaceData Lava(tsVector position) {
  tsSoundPlaceData place;
  place.position = position;
  place.sound = "Lava";
  return place;
}

class SoundZones : public ::testing::Test {
 protected:
  // Start comes before Load, and the manager is fetched only after both, so a test must call this
  // before using zones.
  void Load(const std::vector<tsSoundZoneData>& zoneData, const std::vector<tsSoundPlaceData>& places = {}) {
    level.Start(LevelSounds());
    level.Load(zoneData, places);
    zones = gmSoundZoneManager_PS2::Instance();
    ASSERT_NE(zones, nullptr);
  }
  // Looks up a position without moving the listener or running a frame. The in-band result is not
  // needed here and is dropped.
  int ZoneAt(tsVector position, int mask = gmSoundZoneManager_PS2::kAnyZone) {
    bool inBand = false;
    return zones->GetZoneIDFromPosition(mlVector3D(position[0], position[1], position[2]), inBand, mask);
  }
  // The effects the frame packets selected, in order.
  std::vector<std::string> SelectedEffects() const {
    std::vector<std::string> names;
    for (const std::vector<tsSoundRecord>& packet : level.game.driver.records)
      for (const tsSoundRecord& record : packet)
        if (record.tag == auDriverFormat::Tag_SelectEffect) names.push_back(record.text);
    return names;
  }
  // Costs one frame, which counts in tests that follow a ramp step by step.
  int ListenerZoneAt(tsVector position) {
    level.PlaceListener(position);
    level.Frames(1);
    return zones->GetListenerZone();
  }

  tsSoundLevel level;
  gmSoundZoneManager_PS2* zones = nullptr;
};

TEST_F(SoundZones, TheSmallestContainingZoneWinsAndOfEqualOnesTheFirst) {
  Load({Box({0, 0, 0}, {20, 20, 20}, kReverb), Box({2, 0, 0}, {5, 5, 5}, kOcclusion),
        Box({-2, 0, 0}, {5, 5, 5}, kReverb), Box({50, 0, 0}, {1, 1, 1}, 0)});
  struct Case {
    tsVector position;
    int zone;
  };
  // At x = 0 the zones 0, 1 and 2 all contain the point; 1 and 2 are equally small, so 1 wins. At
  // x = 6 zone 2 has ended, and at x = -6 zone 1 has. The zone at x = 50 has type 0 and is never
  // reported.
  const Case cases[] = {{{0, 0, 0}, 1},  {{6, 0, 0}, 1},   {{-6, 0, 0}, 2},
                        {{15, 0, 0}, 0}, {{30, 0, 0}, -1}, {{50, 0, 0}, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(ZoneAt(c.position), c.zone) << c.position[0];
    EXPECT_EQ(ListenerZoneAt(c.position), c.zone) << c.position[0];
  }
  EXPECT_EQ(ZoneAt({0, 0, 0}, gmSoundZoneManager_PS2::kOcclusionZones), 1);
  EXPECT_EQ(ZoneAt({-6, 0, 0}, gmSoundZoneManager_PS2::kOcclusionZones), -1) << "only occlusion zones asked for";
}

TEST_F(SoundZones, TheListenerScanStopsAtTheFirstUntypedZone) {
  // Zone 2 is the smallest around the origin but comes after the untyped zone 1, so the two kinds
  // of lookup give different answers for the same point.
  Load({Box({0, 0, 0}, {20, 20, 20}, kReverb), Box({50, 0, 0}, {1, 1, 1}, 0), Box({0, 0, 0}, {2, 2, 2}, kReverb)});
  EXPECT_EQ(ListenerZoneAt({0, 0, 0}), 0) << "the small zone lies past the untyped one";
  EXPECT_EQ(ZoneAt({0, 0, 0}), 2) << "lookups skip untyped zones instead";
}

TEST_F(SoundZones, AZoneWithoutTheReverbBitKeepsNoEffectsValues) {
  tsSoundZoneData bunker = Bunker({0, 0, 0}, 0.3f);
  bunker.preset = kHall;
  bunker.returnLevel = 0.8f;
  bunker.wet = 0.5f;
  bunker.dry = 0.2f;
  Load({bunker, Room({30, 0, 0}, kHall, 0.8f)});
  // The type decides which fields survive loading: without the reverb bit, preset, return level
  // and wet mix become 0 and the dry mix 1, while the occlusion value is kept.
  const gmSoundZone_PS2& zone = *zones->FindZoneFromID(0);
  EXPECT_EQ(zone.m_presetType, 0);
  EXPECT_FLOAT_EQ(zone.m_returnLevel, 0.0f);
  EXPECT_FLOAT_EQ(zone.m_wetMix, 0.0f);
  EXPECT_FLOAT_EQ(zone.m_dryMix, 1.0f);
  EXPECT_FLOAT_EQ(zone.m_occlusionMultiplier, 0.3f);
  EXPECT_EQ(zones->FindZoneFromID(1)->m_presetType, kHall);
  EXPECT_EQ(zones->FindZoneFromID(2), nullptr);
}

// From the "Hall" into a "Room": the return level falls to 0 by 0.05 a frame, the preset changes, the
// library rests 3 frames (but not at the first change after start-up), and the level rises again.
TEST_F(SoundZones, WalkingFromHallToRoomRampsTheReturnLevelAroundThePresetChange) {
  Load({Room({0, 0, 0}, kHall, 0.6f), Room({30, 0, 0}, kRoom, 0.4f)});
  // Starts outside both rooms, so that entering the hall is a real change of zone.
  EXPECT_EQ(ListenerZoneAt({-20, 0, 0}), -1);
  EXPECT_EQ(ListenerZoneAt({0, 0, 0}), 0);
  EXPECT_EQ(zones->GetCurrentPreset(), kHall) << "nothing to ramp down first";
  EXPECT_FLOAT_EQ(zones->GetTargetReturnLevel(), 0.6f);
  EXPECT_TRUE(gmSoundSystem3::IsWarblixEnabled()) << "the first change after start-up does not rest the library";
  std::vector<float> rising;
  // From 0 to 0.6 in steps of 0.05 takes 12 frames, so index 11 reaches the target and the 13th
  // frame shows that it does not overshoot.
  for (int i = 0; i < 13; ++i) {
    level.Frames(1);
    rising.push_back(zones->GetCurrentReturnLevel());
  }
  EXPECT_NEAR(rising[0], 0.05f, 1e-5f);
  EXPECT_NEAR(rising[10], 0.55f, 1e-5f);
  EXPECT_FLOAT_EQ(rising[11], 0.6f);
  EXPECT_FLOAT_EQ(rising[12], 0.6f);

  EXPECT_EQ(ListenerZoneAt({30, 0, 0}), 1);
  EXPECT_TRUE(zones->IsPresetChangePending());
  std::vector<float> falling = {zones->GetCurrentReturnLevel()};
  // The limit of 30 ends the loop even if the preset change never completes.
  while (zones->IsPresetChangePending() && falling.size() < 30) {
    level.Frames(1);
    falling.push_back(zones->GetCurrentReturnLevel());
  }
  EXPECT_NEAR(falling[0], 0.55f, 1e-5f) << "the crossing frame already stepped";
  // The last step is left out, as it stops at 0 and may be shorter than 0.05.
  for (std::size_t i = 1; i + 1 < falling.size(); ++i)
    EXPECT_NEAR(falling[i - 1] - falling[i], 0.05f, 1e-5f) << "step " << i;
  EXPECT_FLOAT_EQ(falling.back(), 0.0f);
  EXPECT_EQ(zones->GetCurrentPreset(), kRoom);
  EXPECT_FLOAT_EQ(zones->GetTargetReturnLevel(), 0.4f);

  int off = 0;
  // Six frames are more than the expected rest, so one that lasted too long would be counted as
  // well.
  for (int i = 0; i < 6; ++i) {
    level.Frames(1);
    if (!gmSoundSystem3::IsWarblixEnabled()) ++off;
  }
  EXPECT_EQ(off, 3) << "the library rests for three frames";
  EXPECT_EQ(SelectedEffects(), (std::vector<std::string>{"Off", "Hall", "Room"}));
  // From 0 to 0.4 takes 8 steps, so ten more frames are enough to reach the target.
  level.Frames(10);
  EXPECT_FLOAT_EQ(zones->GetCurrentReturnLevel(), 0.4f);
}

TEST_F(SoundZones, LeavingEveryZoneSetsTheOpenAirReturnLevelAndTheAmbienceMaster) {
  // Static, so the hook's lambda can write to it without a capture. The value -1 marks that the
  // hook has not been called since it was last set.
  static float s_ambienceTarget = -1.0f;
  gmSoundSystem3::Hooks().ambienceSetMasterTarget = [](float target) { s_ambienceTarget = target; };
  tsSoundZoneData quiet = Box({60, 0, 0}, {5, 5, 5}, kAmbience);
  // For an ambience zone the occlusion field holds the master target that the hook receives.
  quiet.occlusion = 0.35f;
  Load({Room({0, 0, 0}, kHall, 0.6f), Bunker({30, 0, 0}, 0.3f), quiet});
  // Set again after loading, so that this recorder is in place for the listener moves whatever
  // start-up did with the hooks.
  gmSoundSystem3::Hooks().ambienceSetMasterTarget = [](float target) { s_ambienceTarget = target; };
  ListenerZoneAt({0, 0, 0});
  EXPECT_FLOAT_EQ(s_ambienceTarget, 1.0f);
  ListenerZoneAt({60, 0, 0});
  EXPECT_FLOAT_EQ(s_ambienceTarget, 0.35f);
  s_ambienceTarget = -1.0f;
  ListenerZoneAt({30, 0, 0});
  EXPECT_FLOAT_EQ(s_ambienceTarget, -1.0f) << "an occlusion zone leaves the ambience alone";
  ListenerZoneAt({-30, 0, 0});
  EXPECT_FLOAT_EQ(s_ambienceTarget, 1.0f);
  EXPECT_FLOAT_EQ(zones->GetTargetReturnLevel(), gmSoundZoneManager_PS2::kNoZoneReturnLevel);
}

// A level sound in a bunker heard from outside, and the other way round; two overlapping bunkers count as
// one, so a sound in one is not muffled for a listener in the other.
TEST_F(SoundZones, OcclusionMuffleAcrossBunkerWallsButNotBetweenOverlappingBunkers) {
  Load({Bunker({0, 0, 0}, 0.25f), Bunker({6, 0, 0}, 0.5f), Bunker({40, 0, 0}, 0.5f)},
       {Lava({0, 0, 0}), Lava({40, 0, 0})});
  // The lookup goes by list position, so 1 still finds the second bunker although its own m_zoneID
  // now names the first.
  EXPECT_EQ(zones->FindZoneFromID(1)->m_zoneID, 0) << "merged into the first";
  EXPECT_EQ(zones->FindZoneFromID(2)->m_zoneID, 2);
  const gmLoopingSoundPlayer::loopingSoundParams& inFirst = gmLoopingSoundPlayer::GetSlot(0);
  const gmLoopingSoundPlayer::loopingSoundParams& inThird = gmLoopingSoundPlayer::GetSlot(1);
  ASSERT_EQ(inFirst.zoneID, 0);
  ASSERT_EQ(inThird.zoneID, 2);
  struct Case {
    tsVector listener;
    float first;  // listener volume of each sound (emitter volume 0.8)
    float third;
  };
  // Merged bunkers keep their own factors: from x = 8 the third sound is at 0.8 * 0.5 * 0.5 = 0.2,
  // using the second bunker's 0.5 and not the first one's 0.25.
  const Case cases[] = {
      {{-20, 0, 0}, 0.8f * 0.25f, 0.8f * 0.5f},  // outside: each muffled by its own bunker
      {{8, 0, 0}, 0.8f, 0.8f * 0.5f * 0.5f},     // in the second bunker: the first sound is in the same group
      {{40, 0, 0}, 0.8f * 0.25f * 0.5f, 0.8f},   // in the third: the first sound through both walls
  };
  for (const Case& c : cases) {
    ListenerZoneAt(c.listener);
    EXPECT_FLOAT_EQ(inFirst.node->GetListenerVolume(), c.first) << c.listener[0];
    EXPECT_FLOAT_EQ(inThird.node->GetListenerVolume(), c.third) << c.listener[0];
  }
}

TEST_F(SoundZones, SoundsStartWithTheMixOfTheirZoneAndTheListeners) {
  Load({Room({0, 0, 0}, kHall, 0.6f), Bunker({30, 0, 0}, 0.25f)});
  struct Case {
    tsVector listener;
    tsVector sound;
    float volume;  // emitter volume 0.8
  };
  // Each wall between sound and listener multiplies once, whichever side the listener is on: 0.8 *
  // 0.25 = 0.2 in both directions.
  const Case cases[] = {
      {{-30, 0, 0}, {-40, 0, 0}, 0.8f},         // both nowhere
      {{-30, 0, 0}, {0, 0, 0}, 0.8f},           // in the hall, heard from outside: reverb does not muffle
      {{-30, 0, 0}, {30, 0, 0}, 0.8f * 0.25f},  // in the bunker, heard from outside
      {{30, 0, 0}, {-30, 0, 0}, 0.8f * 0.25f},  // outside, heard from the bunker
      {{30, 0, 0}, {31, 0, 0}, 0.8f},           // both in the bunker
  };
  gmLoopingSoundPlayer* player = gmLoopingSoundPlayer::Instance();
  for (const Case& c : cases) {
    ListenerZoneAt(c.listener);
    gmSoundSystem3::BeginFrame();
    const unsigned int id =
        player->PlayVoice(gmSoundID_Lava, mlVector3D(c.sound[0], c.sound[1], c.sound[2]), false, 5, false, false);
    gmSoundSystem3::EndFrame();
    const gmSoundNode* node = nullptr;
    // PlayVoice returns an id and not a slot, so the slots are searched for the node that carries
    // it.
    for (int i = 0; i < gmLoopingSoundPlayer::kSlotCount; ++i)
      if (gmLoopingSoundPlayer::GetSlot(i).node->GetUniqueID() == id) node = gmLoopingSoundPlayer::GetSlot(i).node;
    ASSERT_NE(node, nullptr);
    // No update has run since the voice started, so the volume must already be right when the
    // sound starts.
    EXPECT_FLOAT_EQ(node->GetListenerVolume(), c.volume) << c.listener[0] << " " << c.sound[0];
    gmSoundSystem3::BeginFrame();
    // Stops the voice so that the next case does not start with it still playing.
    player->StopVoice(id, false);
    gmSoundSystem3::EndFrame();
  }
}

TEST(SoundZonesDeath, APresetOutsideTheTableStopsTheProgramNamingTheZone) {
  // EXPECT_EXIT runs the block in a child process, so the level is built there and the exit does
  // not end the test run. Preset 10 is the first value past the table, and the bad zone is second
  // in the list, hence "sound zone 1" in the message.
  EXPECT_EXIT(
      {
        tsSoundLevel level;
        level.Start(LevelSounds());
        tsSoundZoneData bad = Room({0, 0, 0}, 10, 0.5f);
        level.Load({Room({30, 0, 0}, kRoom, 0.5f), bad}, {});
      },
      ::testing::ExitedWithCode(1), "sound zone 1 \\(object 2\\) has preset type 10 outside 0..9");
}

}  // namespace
