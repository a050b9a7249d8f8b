/*
 * Drives the engine sound through its setters and Tick, then reads the results from the immediate
 * sound nodes, the recorded alerts and the driver's records. A bound sound plays idle,
 * off-throttle and on-throttle channels twice, as voices 0 to 2 and, two ticks later, 3 to 5.
 * Smoothed engine speed becomes revs from 0 to 1, which together with throttle, character and gear
 * changes set volume and pitch. Later tests cover the car that feeds the setters, the reverb zones
 * and calls made without an implementation. Tuning has to be bound before PlayEngineSound, and
 * ticks run inside an open sound frame.
 */
#include "sound/game/GM_EngineSound.h"

#include "foundation/maths/ML_Matrix3x4.h"
#include "sound/game/GM_EngineSoundData.h"
#include "sound/game/GM_EngineSoundDatabase.h"
#include "sound/game/GM_EngineSoundImpl.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_MorphonEngineSound.h"
#include "sound/game/GM_SoundNodeImmediate.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_SoundZoneManager_PS2.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/ps2/AU_DriverFormat_PS2.h"
#include "sound/library/ps2/AU_VoiceImmediate_PlayStation2.h"
#include "tests/sound/TS_EngineSoundWriter.h"
#include "tests/sound/TS_SoundGame.h"
#include "tests/sound/TS_SoundHearers.h"
#include "tests/sound/TS_SoundLevel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// Kept at namespace scope so the captureless hook lambdas can read them. They outlive a test, so
// SetUp resets both.
int s_character = -1;
bool s_stealth = false;

// The tuning the tests use (tsEngineSoundFile's ramps), with the engine between 100 and 1000.
constexpr float kMinimumSpeed = 100.0f;
// Revs are (smoothed speed - 100) / 900, held to 0..1. A speed of 1100 after a 0 smooths to 550
// and gives 0.5.
constexpr float kSpeedRange = 900.0f;
// An engine speed that, smoothed from any speed up to it, stays above the range: revs 1.
constexpr float kRevving = 1e6f;

class EngineSound : public ::testing::Test {
 protected:
  void SetUp() override {
    s_character = -1;
    s_stealth = false;
    game.Start(tsSoundListFile({{"eng_Brisko_Idle_L", 10.0f, 1.0f, 1.0f, 1.0f, 10, {"Idle"}},
                                {"Truck_ThrottleOff", 10.0f, 1.0f, 1.0f, 1.0f, 10, {"Off"}},
                                {"Truck_ThrottleOn", 10.0f, 1.0f, 1.0f, 1.0f, 10, {"On"}}}));
    gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
    hooks.getEngineCharacter = [] { return s_character; };
    // Answers true for just this slot and type bit, so an engine sound that asked about another
    // slot or ability would not be silenced.
    hooks.isGizmiteAbilityActive = [](int slot, std::uint64_t type) {
      return s_stealth && slot == 3 && type == (1ull << 41);
    };
    game.sound.disc.Write("engine.txt", tsEngineSoundFile().Bytes());
    // A failed assertion here skips the test body, but TearDown still runs.
    ASSERT_TRUE(data.Load("engine.txt"));
    gmSoundSystem3::BeginFrame();
  }
  void TearDown() override {
    // The frame is open only if SetUp got as far as BeginFrame and the device exists, so both are
    // checked before closing it.
    if (gmSoundSystem3::GetAudioDevice() && gmSoundSystem3::GetAudioDevice()->IsInFrame()) gmSoundSystem3::EndFrame();
  }

  // A sound bound to the test tuning, playing both sets, two ticks at rest behind it.
  std::unique_ptr<gmEngineSoundImpl> Running(float speed = 0.0f) {
    auto impl = std::make_unique<gmEngineSoundImpl>();
    impl->SetEngineSoundData(&data);
    impl->SetMinEngineVelocity(kMinimumSpeed);
    impl->SetEngineVelocityRange(kSpeedRange);
    impl->PlayEngineSound();
    // The second set starts on the second tick, so three ticks leave all six voices playing.
    // Repeating one speed also fills the smoothing history with it.
    for (int i = 0; i < 3; ++i) Tick(*impl, speed, 1, 1.0f);
    return impl;
  }
  static void Tick(gmEngineSoundImpl& impl, float speed, int gear, float accelerator) {
    impl.SetEngineVelocity(speed);
    // The gear goes in before the accelerator because SetAccelerator looks at the current gear and
    // stores 0 in reverse.
    impl.SetGear(gear);
    impl.SetAccelerator(accelerator);
    impl.Tick(1.0f / 30.0f);
  }
  // Finds the node that plays a voice by its unique ID. A voice of 0 means nothing is playing and
  // gives null, whatever IDs the nodes hold.
  static const gmSoundNodeImmediate* Node(unsigned int id) {
    for (int i = 0; i < gmLoopingSoundPlayer::kImmediateNodeCount; ++i)
      if (id != 0 && gmLoopingSoundPlayer::GetImmediateNode(i).GetUniqueID() == id)
        return &gmLoopingSoundPlayer::GetImmediateNode(i);
    return nullptr;
  }
  // Dereferences the node unchecked, so the voice must be playing. A voice silenced to volume 0
  // still has its node.
  static float Volume(const gmEngineSoundImpl& impl, int voice) { return Node(impl.GetVoice(voice))->GetVolume(); }

  tsSoundGame game;
  gmEngineSoundData data;
};

TEST_F(EngineSound, TheSecondSetStartsTwoTicksAfterTheFirst) {
  gmEngineSoundImpl impl;
  impl.SetEngineSoundData(&data);
  impl.PlayEngineSound();
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(Node(impl.GetVoice(i)), nullptr) << i;
    EXPECT_FLOAT_EQ(Node(impl.GetVoice(i))->GetAngle(), gmEngineSoundImpl::kFirstSetAngle);
    EXPECT_EQ(impl.GetVoice(3 + i), 0u);
  }
  EXPECT_EQ(Node(impl.GetVoice(2))->GetSoundToPlay(), gmSoundID_Truck_ThrottleOn);
  // The first tick must not start the second set; the next one must. Both sets use the same
  // channel order and differ in their angle.
  impl.Tick(0.03f);
  EXPECT_EQ(impl.GetVoice(3), 0u);
  impl.Tick(0.03f);
  for (int i = 3; i < 6; ++i) {
    ASSERT_NE(Node(impl.GetVoice(i)), nullptr) << i;
    EXPECT_FLOAT_EQ(Node(impl.GetVoice(i))->GetAngle(), gmEngineSoundImpl::kSecondSetAngle);
  }
  EXPECT_EQ(Node(impl.GetVoice(3))->GetSoundToPlay(), gmSoundID_eng_Brisko_Idle_L);

  impl.StopSound();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(impl.GetVoice(i), 0u);
  for (int i = 0; i < gmLoopingSoundPlayer::kImmediateNodeCount; ++i)
    EXPECT_EQ(gmLoopingSoundPlayer::GetImmediateNode(i).GetSoundNodeState(), 0) << "every node is free again";
}

TEST_F(EngineSound, VolumesAndPitchesFollowRevsAndThrottle) {
  struct Case {
    int character;
    float speed;  // smoothed with the 0 before it
    float accelerator;
    float revs;
    float idle, off, on;  // volumes before the character's factor
    float factor;
  };
  // Each volume is a ramp over revs times a throttle share. Idle is (0.8 - 0.6 * revs) * (1 - 0.5
  // * throttle), off-throttle (0.3 + 0.4 * revs) * (0.9 - 0.8 * throttle) and on-throttle (0.6 +
  // 0.4 * revs) * throttle. The fourth row smooths to 50, below the minimum speed, and the last to
  // 25000, above the range, so they check both ends of the clamp.
  const Case cases[] = {
      {-1, 1100.0f, 1.0f, 0.5f, 0.5f * 0.5f, 0.5f * 0.1f, 0.8f * 1.0f, 0.5f},
      {1, 1100.0f, 1.0f, 0.5f, 0.5f * 0.5f, 0.5f * 0.1f, 0.8f * 1.0f, 0.4f},
      {2, 1100.0f, 0.0f, 0.5f, 0.5f * 1.0f, 0.5f * 0.9f, 0.0f, 0.5f},
      {-1, 100.0f, 1.0f, 0.0f, 0.8f * 0.5f, 0.3f * 0.1f, 0.6f, 0.5f},
      {-1, 50000.0f, 0.5f, 1.0f, 0.2f * 0.75f, 0.7f * 0.5f, 1.0f * 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    s_character = c.character;
    // A new sound for each case keeps the speed history of the previous one out of the smoothing.
    // The character is set first so that every tick sees it.
    auto impl = Running();
    Tick(*impl, c.speed, 1, c.accelerator);
    EXPECT_FLOAT_EQ(impl->GetNormalisedRevs(), c.revs) << c.speed;
    const float expected[3] = {c.idle, c.off, c.on};
    const float pitch[3] = {0.9f + c.revs * 0.2f, 0.6f + c.revs * 0.8f, 0.5f + c.revs * 1.1f};
    for (int voice = 0; voice < 6; ++voice) {
      EXPECT_NEAR(Volume(*impl, voice), expected[voice % 3] * c.factor, 1e-6f) << c.speed << " voice " << voice;
      EXPECT_NEAR(Node(impl->GetVoice(voice))->GetPitchBend(), pitch[voice % 3], 1e-6f) << voice;
    }
    impl->StopSound();
  }
}

TEST_F(EngineSound, GearChangesDipTheOnThrottleChannelBelowFullRevs) {
  struct Case {
    int character;
    float speed;
    int dippedTicks;
  };
  // The dip lasts two ticks without a character and one for character 2, and is absent at full
  // revs. At rest the on-throttle volume is 0.6 * 0.5 = 0.3, so a dip takes it to 0.09.
  const Case cases[] = {{-1, 0.0f, 2}, {-1, kRevving, 0}, {2, 0.0f, 1}, {2, kRevving, 0}};
  for (const Case& c : cases) {
    s_character = c.character;
    auto impl = Running(c.speed);
    Tick(*impl, c.speed, 1, 1.0f);
    const float undipped = Volume(*impl, 2);
    ASSERT_GT(undipped, 0.0f);
    int dipped = 0;
    for (int tick = 0; tick < 4; ++tick) {
      // Only the first pass changes gear, from 1 to 2. The later passes hold it, so the count
      // measures how long a single change lasts.
      Tick(*impl, c.speed, 2, 1.0f);
      const float volume = Volume(*impl, 2);
      if (volume < undipped) {
        EXPECT_NEAR(volume, undipped * 0.3f, 1e-6f);
        EXPECT_NEAR(Volume(*impl, 5), undipped * 0.3f, 1e-6f) << "both on-throttle voices";
        ++dipped;
      }
      EXPECT_FLOAT_EQ(Volume(*impl, 1), Volume(*impl, 4)) << "the off-throttle channel does not dip";
    }
    EXPECT_EQ(dipped, c.dippedTicks) << "character " << c.character << " speed " << c.speed;
    impl->StopSound();
  }
}

TEST_F(EngineSound, SettersStoreWhatTheSoundUses) {
  gmEngineSoundImpl impl;
  // The sign is dropped and the size capped at 150, so -200 becomes 150 while -40 becomes 40.
  impl.SetFwdVelocity(-200.0f);
  EXPECT_FLOAT_EQ(impl.GetFwdVelocity(), 150.0f);
  impl.SetFwdVelocity(-40.0f);
  EXPECT_FLOAT_EQ(impl.GetFwdVelocity(), 40.0f);
  impl.SetGear(2);
  impl.SetAccelerator(-0.7f);
  EXPECT_FLOAT_EQ(impl.GetAccelerator(), 0.7f);
  impl.SetGear(-1);
  impl.SetAccelerator(0.7f);
  EXPECT_FLOAT_EQ(impl.GetAccelerator(), 0.0f) << "no throttle in reverse";
  mlMatrix3x4 matrix = mlMatrix3x4Identity;
  // Row 3 holds the translation, which the sound takes as the engine's position.
  matrix.row3 = mlVector3D(4.0f, 5.0f, 6.0f);
  impl.SetMatrix(matrix);
  EXPECT_FLOAT_EQ(impl.GetEnginePosition().y, 5.0f);
  EXPECT_FLOAT_EQ(impl.GetEnginePosition().z, 6.0f);
  impl.SetIsSubjectCar(false);
  EXPECT_FLOAT_EQ(impl.GetSubjectCarFactor(), 0.6f);
  impl.SetEngineSoundData(&data);
  EXPECT_EQ(impl.GetDampingBufferSize(), 4);
  EXPECT_FLOAT_EQ(impl.GetAccelerator(), 0.0f);
}

TEST_F(EngineSound, StealthSilencesEveryVoiceButNotTheAlerts) {
  tsSoundHearers hearers;
  int near = 0;
  int far = 0;
  tsSoundHearers::hearers() = {tsSoundHearers::Hearer(&near, mlVector3D(3.0f, 4.0f, 0.0f), 100.0f),
                               tsSoundHearers::Hearer(&far, mlVector3D(20.0f, 0.0f, 0.0f), 1000.0f)};
  s_stealth = true;
  auto impl = Running(kRevving);
  // Drops any alerts raised by the ticks inside Running, so only the ten ticks below are counted.
  tsSoundHearers::alerts().clear();
  for (int tick = 0; tick < 10; ++tick) Tick(*impl, kRevving, 1, 1.0f);
  for (int voice = 0; voice < 6; ++voice) EXPECT_FLOAT_EQ(Volume(*impl, voice), 0.0f) << voice;
  // At full revs and throttle the on-throttle channel is 1.0: every fifth tick alerts both hearers.
  ASSERT_EQ(tsSoundHearers::alerts().size(), 4u);
  EXPECT_EQ(tsSoundHearers::alerts()[0].model, &near);
  EXPECT_FLOAT_EQ(tsSoundHearers::alerts()[0].loudness, 1.0f) << "within MinDist 10, unscaled";
  EXPECT_FLOAT_EQ(tsSoundHearers::alerts()[0].squaredDistance, 25.0f);
  EXPECT_TRUE(tsSoundHearers::alerts()[0].flag);
  EXPECT_FLOAT_EQ(tsSoundHearers::alerts()[1].loudness, 10.0f / 20.0f);

  // A quiet engine (idle revs, no throttle: the louder channel is off-throttle at 0.27) alerts nobody.
  impl->StopSound();
  // With revs and throttle at 0, off-throttle is 0.3 * 0.9 = 0.27 and on-throttle 0. Idle is
  // louder at 0.8 but does not count towards alerts.
  auto idle = Running();
  tsSoundHearers::alerts().clear();
  for (int tick = 0; tick < 10; ++tick) Tick(*idle, 0.0f, 1, 0.0f);
  EXPECT_TRUE(tsSoundHearers::alerts().empty());
}

TEST_F(EngineSound, TheCarDrivesTheSoundAndNeutralCountsAsFirstGear) {
  static gmMorphonEngineSound_CarState s_car;
  // The reader ignores the car it is given and copies s_car, which is static so that a captureless
  // lambda can reach it. The test drives the sound by editing s_car between ticks.
  gmMorphonEngineSound::SetCarStateReader([](const reCar&, gmMorphonEngineSound_CarState& state) { state = s_car; });
  gmEngineSoundDatabase::Startup();
  game.sound.disc.Write("sound/ValcorEngine.txt", tsEngineSoundFile().Bytes());
  // The records must be loaded before Initialise, whose setup data selects character 1, the one
  // whose file was just written.
  gmEngineSoundDatabase::GetInstance()->LoadAllEngineSoundStaticData();

  gmMorphonEngineSound sound;
  reCar* car = reinterpret_cast<reCar*>(&s_car);
  // Speeds from 200 to 700 give a range of 500. The first tick smooths 1100 with the 0 before it
  // to 550, so revs are 350 / 500 = 0.7.
  const gmMorphonEngineSound_SetupData setup{1, 200.0f, 700.0f};
  sound.Initialise(car, &setup, 3);
  gmEngineSoundImpl& impl = *sound.GetImpl();
  EXPECT_EQ(impl.GetViewID(), 3);
  s_car.gear = 0;
  s_car.throttle = 0.9f;
  s_car.neutralThrottle = -0.25f;
  s_car.engineSpeed = 1100.0f;
  s_car.forwardSpeed = -200.0f;
  sound.Tick(0.03f);
  EXPECT_EQ(impl.GetGear(), 1);
  EXPECT_FLOAT_EQ(impl.GetAccelerator(), 0.25f) << "the second throttle value, as its absolute";
  EXPECT_FLOAT_EQ(impl.GetFwdVelocity(), 150.0f);
  EXPECT_FLOAT_EQ(impl.GetNormalisedRevs(), (550.0f - 200.0f) / 500.0f);
  s_car.gear = 3;
  sound.Tick(0.03f);
  EXPECT_EQ(impl.GetGear(), 3);
  EXPECT_FLOAT_EQ(impl.GetAccelerator(), 0.9f);

  // Initialising without setup data detaches the car, so the next tick must leave the gear at 3
  // although s_car now says 4.
  sound.Initialise(car, nullptr, 0);
  EXPECT_EQ(sound.GetCar(), nullptr);
  s_car.gear = 4;
  sound.Tick(0.03f);
  EXPECT_EQ(impl.GetGear(), 3) << "a sound without a car is not driven";
  // The database and the reader are global and would otherwise carry over into later tests.
  gmEngineSoundDatabase::Shutdown();
  gmMorphonEngineSound::SetCarStateReader(nullptr);
}

TEST_F(EngineSound, AChannelWithoutASoundStaysSilent) {
  tsEngineSoundFile file;
  file.channels[0] = "No_Such_Engine";
  game.sound.disc.Write("partial.txt", file.Bytes());
  gmEngineSoundData partial;
  ASSERT_TRUE(partial.Load("partial.txt"));
  gmEngineSoundImpl impl;
  impl.SetEngineSoundData(&partial);
  impl.PlayEngineSound();
  // Three ticks go past the start of the second set, so voice 3 being 0 shows that the idle
  // channel was skipped there too and is not merely late.
  for (int i = 0; i < 3; ++i) impl.Tick(0.03f);
  EXPECT_EQ(impl.GetVoice(0), 0u);
  EXPECT_EQ(impl.GetVoice(3), 0u);
  EXPECT_NE(impl.GetVoice(1), 0u);
  EXPECT_NE(impl.GetVoice(5), 0u);

  gmEngineSoundImpl unbound;
  unbound.PlayEngineSound();
  unbound.Tick(0.03f);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(unbound.GetVoice(i), 0u) << "no record: nothing to play";
}

TEST(EngineSoundZones, TheEffectsMixFollowsTheListenersReverbZone) {
  tsSoundLevel level;
  level.Start(tsSoundListFile({{"eng_Brisko_Idle_L", 10.0f, 1.0f, 1.0f, 1.0f, 10, {"Idle"}},
                               {"Truck_ThrottleOff", 10.0f, 1.0f, 1.0f, 1.0f, 10, {"Off"}},
                               {"Truck_ThrottleOn", 10.0f, 1.0f, 1.0f, 1.0f, 10, {"On"}}}));
  tsSoundZoneData hall;
  hall.position = {20.0f, 0.0f, 0.0f};
  hall.radii = {5.0f, 5.0f, 5.0f};
  hall.type = gmSoundZone_PS2::ZoneType_Reverb;
  hall.wet = 0.4f;
  hall.preset = 5;
  // Copies the hall's wet mix and preset, so the dry result expected further down can come only
  // from the zone type. Zone indices follow the load order: hall 0, bunker 1, and -1 for no zone.
  tsSoundZoneData bunker = hall;
  bunker.position = {-20.0f, 0.0f, 0.0f};
  bunker.type = gmSoundZone_PS2::ZoneType_Occlusion;
  level.Load({hall, bunker}, {});
  level.game.sound.disc.Write("engine.txt", tsEngineSoundFile().Bytes());
  gmEngineSoundData data;
  ASSERT_TRUE(data.Load("engine.txt"));
  gmEngineSoundImpl impl;
  impl.SetEngineSoundData(&data);
  // The first effects level each engine voice's last update carried to the driver.
  auto levels = [&] {
    std::vector<float> found;
    for (int voice = 0; voice < gmEngineSoundImpl::kVoiceCount; ++voice) {
      int handle = -1;
      for (int i = 0; i < gmLoopingSoundPlayer::kImmediateNodeCount; ++i) {
        const gmSoundNodeImmediate& node = gmLoopingSoundPlayer::GetImmediateNode(i);
        if (impl.GetVoice(voice) != 0 && node.GetUniqueID() == impl.GetVoice(voice))
          handle = static_cast<const auVoiceImmediate_PlayStation2*>(node.GetVoice())->GetHandle();
      }
      // Stays at -1 if no update was recorded for the voice, which can match neither expected
      // level. Later records overwrite earlier ones, so the newest wins.
      float mix = -1.0f;
      for (const std::vector<tsSoundRecord>& packet : level.game.driver.records)
        for (const tsSoundRecord& record : packet)
          if (record.tag == auDriverFormat::Tag_VoiceUpdate && record.handle == handle) mix = record.mix1;
      found.push_back(mix);
    }
    return found;
  };
  // The listener is moved and a level frame run before the engine ticks, so the tick sees the zone
  // for the new position.
  auto tick = [&](const tsVector& listener) {
    level.PlaceListener(listener);
    level.Frames(1);
    gmSoundSystem3::BeginFrame();
    impl.Tick(1.0f / 30.0f);
    gmSoundSystem3::EndFrame();
  };
  gmSoundSystem3::BeginFrame();
  impl.PlayEngineSound();
  gmSoundSystem3::EndFrame();
  // Two ticks bring in the second set, so that all six voices exist before the listener enters a
  // zone.
  tick({0.0f, 0.0f, 0.0f});
  tick({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(impl.GetEffectsZone(), -1);
  tick({20.0f, 0.0f, 0.0f});
  EXPECT_EQ(impl.GetEffectsZone(), 0);
  level.Frames(1);
  EXPECT_EQ(levels(), std::vector<float>(6, 1.0f)) << "all six voices, at 1.0 whatever the zone's wet mix";
  tick({-20.0f, 0.0f, 0.0f});
  EXPECT_EQ(impl.GetEffectsZone(), 1);
  level.Frames(1);
  EXPECT_EQ(levels(), std::vector<float>(6, 0.0f)) << "a zone without reverb: dry";
  impl.StopSound();
  EXPECT_EQ(impl.GetEffectsZone(), -1);
}

class ReleasedEngineSound : public gmEngineSound {
 public:
  // The base constructor has finished by now, so this leaves a complete gmEngineSound whose
  // implementation is gone.
  ReleasedEngineSound() { ReleaseImpl(); }
};

using EngineSoundDeathTest = EngineSound;

TEST_F(EngineSoundDeathTest, ForwardingWithoutTheImplementationIsFatal) {
  ReleasedEngineSound sound;
  // Called outside EXPECT_EXIT, so it has to return normally without an implementation. Play and
  // SetGear must instead exit with a message naming the method.
  sound.SetPriorityGroup(2);
  EXPECT_EXIT(sound.Play(), ::testing::ExitedWithCode(1),
              "gmEngineSound::Play: the engine sound has no implementation");
  EXPECT_EXIT(sound.SetGear(2), ::testing::ExitedWithCode(1), "SetGear: the engine sound has no implementation");
}

}  // namespace
