/*
 * Tests how the ambience manager turns a level's sound objects into ambiences and how those follow
 * the listener, the weather and the trees. Each test adds objects to the level database, calls
 * Initialise to build the ambiences, and runs frames; the first frame starts the voices. Expected
 * volumes are a factor times the volume that the sound list in SetUp gives. Weather and trees
 * reach the code through hooks that read the variables below, so a change made there counts from
 * the next frame.
 */
#include "sound/game/GM_AmbienceManager.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_LongData.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_StringData.h"
#include "files/data/DB_VectorArrayData.h"
#include "files/data/DB_VectorData.h"
#include "foundation/maths/ML_Transform.h"
#include "sound/game/GM_AmbienceNoise.h"
#include "sound/game/GM_AmbienceSpline.h"
#include "sound/game/GM_AmbienceUnPhasePL2.h"
#include "sound/game/GM_AmbienceUnPhasePL2Box.h"
#include "sound/game/GM_AreaRandomSequence.h"
#include "sound/game/GM_AreaRandomSound.h"
#include "sound/game/GM_LoopingSoundPlayer.h"
#include "sound/game/GM_OneShotSoundPlayer.h"
#include "sound/game/GM_SoundLevelInfo.h"
#include "sound/game/GM_SoundNode.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/game/GM_WindGenerator.h"
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

gmSoundWeather s_weather;
bool s_ecosystem = false;
int s_trees = 0;

constexpr unsigned int kLevelAmbience =
    gmSoundSubSystem_SoundZones | gmSoundSubSystem_LevelInfo | gmSoundSubSystem_Ambience;

class Ambience : public ::testing::Test {
 protected:
  // The variables outlive a test, so they are reset here. The game must be started before its
  // hooks are replaced and the level's sub-systems activated, and the manager exists once the
  // ambience sub-system is active.
  void SetUp() override {
    s_weather = gmSoundWeather();
    s_ecosystem = false;
    s_trees = 0;
    // The tests' numbers rest on these values: volumes 0.9, 0.5, 0.6, 0.7 and 0.8, the distance 4
    // of "Ambience_Sea", and the pitch bends 0.9 and 1.2 of "Bird".
    game.Start(tsSoundListFile({
        {"Wind_Cold", 10.0f, 0.9f, 1.0f, 1.0f, 10, {"Gust"}},
        {"Rain", 10.0f, 0.5f, 1.0f, 1.0f, 10, {"RainNoise"}},
        {"Ambience_Jungle", 10.0f, 0.6f, 1.0f, 1.0f, 10, {"JungleBed"}},
        {"Ambience_Sea", 4.0f, 0.7f, 1.0f, 1.0f, 10, {"Surf"}},
        {"Bird", 10.0f, 0.8f, 0.9f, 1.2f, 2, {"Chirp"}},
    }));
    gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
    hooks.getWeather = [](gmSoundWeather& weather) { weather = s_weather; };
    hooks.getEcosystemTrees = [](int& trees, float& radius) {
      trees = s_trees;
      // The radius is fixed, so the number of trees alone sets the density: trees / 100².
      radius = 100.0f;
      return s_ecosystem;
    };
    gmSoundSystem3::BeginFrame();
    gmSoundSystem3::ActivateSubSystems(kLevelAmbience);
    gmSoundSystem3::EndFrame();
    manager = gmAmbienceManager::Instance();
  }

  // A level sound database object of `type` with a position, a sound name and an ambience kind.
  dbObject* Add(const char* type, const char* sound, int kind, const mlVector3D& position = mlVector3DZero) {
    // An object must be added before Initialise for the manager to make an ambience of it. The
    // labels are the database's field names, and the ids count up from 1 within a test.
    auto* object = new dbObject();
    object->SetTypeName(type);
    object->SetId(static_cast<std::uint16_t>(++m_nextId));
    auto* where = new dbVectorData();
    where->SetLabel("Position");
    where->SetDataVector(position);
    object->AddData(where);
    auto* name = new dbStringData();
    name->SetLabel("SoundName");
    name->SetDataString(sound);
    object->AddData(name);
    auto* ambience = new dbLongData();
    ambience->SetLabel("Ambience");
    ambience->SetDataLong(kind);
    object->AddData(ambience);
    gmSoundLevelInfo::Instance()->GetSoundLevelDB()->AddObject(object);
    return object;
  }
  // Runs whole sound frames (the manager's update included).
  void Frames(int count) {
    for (int i = 0; i < count; ++i) game.Frame(1.0f / 30.0f);
  }
  template <class T>
  T* Only() {
    // An expectation rather than an assertion, because GoogleTest's fatal assertions need a
    // function that returns void. The result is null for an empty list or for another type, so
    // callers check it.
    EXPECT_EQ(manager->GetAmbiences().size(), 1u);
    return manager->GetAmbiences().empty() ? nullptr : dynamic_cast<T*>(manager->GetAmbiences()[0]);
  }
  static const gmSoundNode* Looping(unsigned int id) {
    for (int i = 0; i < gmLoopingSoundPlayer::kSlotCount; ++i) {
      const gmLoopingSoundPlayer::loopingSoundParams& slot = gmLoopingSoundPlayer::GetSlot(i);
      // 0 stands for no voice. It is ruled out here, as a slot in use whose node has no voice
      // would otherwise match it.
      if (id != 0 && (slot.flags & gmLoopingSoundPlayer::Flag_InUse) && slot.node->GetUniqueID() == id)
        return slot.node;
    }
    return nullptr;
  }

  tsSoundGame game;
  gmAmbienceManager* manager = nullptr;
  int m_nextId = 0;
};

// Ten objects give six ambiences, in the order they were added. Kind -1, kind 1, kind 14 and the
// "SoundZone" object give none.
TEST_F(Ambience, MakesOneAmbienceForEachObjectThatNamesAKind) {
  Add("SoundPoint", "Wind_Cold", 0);
  Add("SoundPoint", "Bird", -1);
  Add("SoundPoint", "Bird", 1);
  Add("SoundBox", "Bird", 2);
  Add("SoundPoint", "Bird", 3);
  Add("SoundPoint", "Ambience_Jungle", 4);
  Add("SoundSpline", "Ambience_Jungle", 6);
  Add("SoundZone", "Bird", 8);
  Add("SoundPoint", "Bird", 14);
  Add("SoundPoint", "Rain", 12);
  manager->Initialise();

  std::vector<int> kinds;
  for (const gmAmbience* ambience : manager->GetAmbiences()) kinds.push_back(ambience->GetKind());
  EXPECT_EQ(kinds, (std::vector<int>{0, 2, 3, 4, 6, 12}));
  EXPECT_NE(dynamic_cast<gmWindGenerator*>(manager->GetAmbiences()[0]), nullptr);
  EXPECT_NE(dynamic_cast<gmAreaRandomSound*>(manager->GetAmbiences()[1]), nullptr);
  EXPECT_NE(dynamic_cast<gmAreaRandomSequence*>(manager->GetAmbiences()[2]), nullptr);
  EXPECT_EQ(manager->GetAmbiences()[0]->GetSoundID(), gmSoundID_Wind_Cold);
  // Making the rain moved both clocks from the 50 that the sound system starts with.
  EXPECT_EQ(g_auNoiseClock0Frequency, 48u);
  EXPECT_EQ(g_auNoiseClock1Frequency, 48u);
  // The kind comes from the argument and not from the object. Just the effect on the clock is
  // wanted, so the ambience is deleted at once.
  delete gmAmbienceManager::InitialiseAmbienceType(13, gmSoundLevelInfo::Instance()->GetSoundLevelDB()->GetObject(1));
  EXPECT_EQ(g_auNoiseClock0Frequency, 47u) << "surf";
}

TEST_F(Ambience, RainFollowsTheListenerAtTheWeathersLoudness) {
  Add("SoundPoint", "Rain", 12, mlVector3D(50.0f, 0.0f, 0.0f));
  manager->Initialise();
  gmAmbienceNoise* rain = Only<gmAmbienceNoise>();
  ASSERT_NE(rain, nullptr);
  // The factors fit (particles - 10) / 25, held between 0.1 and 1: 20 gives 0.4 and 30 gives 0.8,
  // 12 would give 0.08 and is raised to 0.1, and 60 is cut to 1. The cases jump up and down to
  // show that one frame is enough, with no ramp.
  const struct {
    int particles;
    float factor;
  } cases[] = {{30, 0.8f}, {12, 0.1f}, {0, 0.1f}, {35, 1.0f}, {60, 1.0f}, {20, 0.4f}};
  Frames(1);
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::Instance()->PositionMicrophone(mlTransform(mlQuaternionIdentity, mlVector3D(1, 2, 3), 1.0f), 0);
  gmSoundSystem3::EndFrame();
  for (const auto& c : cases) {
    s_weather.rainParticleCount = c.particles;
    Frames(1);
    EXPECT_NEAR(rain->GetVolumeFactor(), c.factor, 1e-6f) << c.particles;
    const gmSoundNode* node = Looping(rain->GetVoice());
    ASSERT_NE(node, nullptr);
    // 0.5 is the volume of "Rain" in the list, so 30 particles give 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(node->GetEmitterVolume(), c.factor * 0.5f, 1e-6f) << c.particles;
    // The listener stands at x = 1, hence 6; the object's own x of 50 plays no part.
    EXPECT_FLOAT_EQ(node->GetPosition().x, 6.0f) << "5 along the listener's X axis";
  }
}

TEST_F(Ambience, WindLoudnessAndGustsFollowTheWeather) {
  Add("SoundPoint", "Wind_Cold", 0);
  manager->Initialise();
  gmWindGenerator* wind = Only<gmWindGenerator>();
  ASSERT_NE(wind, nullptr);
  // Steps of the sound's 0.9: below 10 it is 0.9 * 0.3 = 0.27, from 10 it is 0.9 * 0.6 = 0.54,
  // from 15 to 25 the full 0.9, and above 25 it is 1.0. A negative speed falls in the lowest step.
  const struct {
    float speed;
    float volume;
  } volumes[] = {{5.0f, 0.27f}, {10.0f, 0.54f}, {14.9f, 0.54f}, {15.0f, 0.9f},
                 {25.0f, 0.9f}, {25.5f, 1.0f},  {-3.0f, 0.27f}};
  for (const auto& c : volumes) EXPECT_NEAR(wind->VolumeForWind(c.speed), c.volume, 1e-6f) << c.speed;
  // One point each for a speed above 25, a period below 2 and an amplitude above 2.6179938. The
  // limits themselves score nothing, as the first and fourth cases show, and the last case meets
  // all three for 3.
  const struct {
    float speed, period, amplitude;
    int bluster;
  } gusts[] = {{25.0f, 5.0f, 1.0f, 0},       {25.5f, 5.0f, 1.0f, 1}, {10.0f, 1.9f, 1.0f, 1},
               {10.0f, 2.0f, 2.6179938f, 0}, {10.0f, 1.0f, 2.7f, 2}, {30.0f, 1.0f, 3.0f, 3}};
  for (const auto& c : gusts)
    EXPECT_EQ(gmWindGenerator::BlusterForWeather(c.speed, c.period, c.amplitude), c.bluster) << c.speed;

  // Through the updates: after the first 60 frames the wind takes the weather; the volume ramps by 0.005 and
  // lands on its target.
  s_weather.windSpeed = 5.0f;
  s_weather.windVariationPeriod = 1.0f;
  Frames(1);  // starts the ambience
  // The wind starts at the sound's own volume and not at the weather's 0.27.
  EXPECT_FLOAT_EQ(wind->GetCurrentVolume(), 0.9f);
  EXPECT_EQ(wind->GetVoice(1), 0u);
  Frames(10);
  EXPECT_NE(wind->GetVoice(1), 0u) << "the second voice starts after its delay";
  // With the 11 frames before, this passes the 60 after which the weather is taken. The period of
  // 1 is below 2, which gives the bluster of 1.
  Frames(60);
  EXPECT_FLOAT_EQ(wind->GetTargetVolume(), 0.27f);
  EXPECT_EQ(wind->GetBlusterFactor(), 1);
  EXPECT_LE(std::fabs(wind->GetPitchRate()), 0.01f);
  // From 0.9 down to 0.27 is 0.63, or 126 steps of 0.005, so 200 frames leave room to settle. The
  // exact comparison below would fail if the ramp swung about its target.
  Frames(200);
  EXPECT_EQ(wind->GetCurrentVolume(), wind->GetTargetVolume()) << "the ramp settles on its target";
  const gmSoundNode* node = Looping(wind->GetVoice(0));
  ASSERT_NE(node, nullptr);
  EXPECT_FLOAT_EQ(node->GetEmitterVolume(), 0.27f);
  // The pitch may pass its limits of 0.8 and 1.4 by one step, and 0.01 is the largest step allowed
  // above.
  EXPECT_GE(node->GetPitchBend(), 0.8f - 0.01f);
  EXPECT_LE(node->GetPitchBend(), 1.4f + 0.01f);
}

TEST_F(Ambience, TheMasterRampLandsOnItsTarget) {
  Add("SoundPoint", "Ambience_Sea", 13);
  manager->Initialise();
  gmAmbienceNoise* surf = Only<gmAmbienceNoise>();
  Frames(1);
  manager->SetMasterVolume(0.5f);
  Frames(1);
  // The master volume falls by 0.007 a frame and does not jump to the new target.
  EXPECT_NEAR(manager->GetMasterVolume(), 1.0f - 0.007f, 1e-6f);
  // The way from 1.0 to 0.5 takes 72 steps, the last one shortened, so 80 more frames are enough.
  Frames(80);
  EXPECT_EQ(manager->GetMasterVolume(), 0.5f);
  const gmSoundNode* node = Looping(surf->GetVoice());
  ASSERT_NE(node, nullptr);
  EXPECT_FLOAT_EQ(node->GetEmitterVolume(), 0.5f * 0.7f) << "the last step reached the ambience too";
  // A zone's crossing sets the target through the sound system's hook.
  gmSoundSystem3::Hooks().ambienceSetMasterTarget(1.0f);
  EXPECT_FLOAT_EQ(manager->GetTargetMasterVolume(), 1.0f);
}

TEST_F(Ambience, TheSurroundBedFollowsTheVegetationOnlyWithAnEcosystem) {
  Add("SoundPoint", "Ambience_Jungle", 4);
  manager->Initialise();
  gmAmbienceUnPhasePL2* bed = Only<gmAmbienceUnPhasePL2>();
  Frames(5);
  // The hook reports no ecosystem, so the bed keeps the listed 0.6 and is there from the start
  // without a ramp.
  EXPECT_FLOAT_EQ(bed->GetTargetVolume(), 0.6f);
  EXPECT_FLOAT_EQ(bed->GetCurrentVolume(), 0.6f);
  EXPECT_NE(bed->GetVoice(1), 0u);

  // 50 active trees within a promotion radius of 100: density 0.005, factor 0.55.
  manager->Suspend();
  // Stopping and resuming makes the bed start afresh, so its first volume comes from the ecosystem
  // set up next.
  manager->Resume();
  s_ecosystem = true;
  s_trees = 50;
  // The first frame starts the bed and the second makes the first step towards the target.
  Frames(2);
  EXPECT_NEAR(bed->GetTargetVolume(), 0.55f * 0.6f, 1e-6f);
  EXPECT_NEAR(bed->GetCurrentVolume(), 0.25f * 0.6f + 0.0003f, 1e-6f)
      << "restarted before any trees were counted (sparse), then one step of 0.0003";
  // From 0.15 to 0.33 takes 600 steps of 0.0003, well within 1000 frames.
  Frames(1000);
  EXPECT_EQ(bed->GetCurrentVolume(), bed->GetTargetVolume());
  s_trees = 90;
  Frames(1);
  // 90 trees give a density of 0.009 and a factor of 0.75; this and the 0.55 above both fit 0.3 +
  // 50 * density. The target moves in one frame, while the current volume ramps after it.
  EXPECT_NEAR(bed->GetTargetVolume(), 0.75f * 0.6f, 1e-6f);
}

TEST_F(Ambience, ASequencePlaysItsCallThreeToFiveTimes) {
  Add("SoundPoint", "Bird", 3, mlVector3D(10.0f, 0.0f, 0.0f));
  manager->Initialise();
  gmAreaRandomSequence* sequence = Only<gmAreaRandomSequence>();
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  std::set<int> counts;
  Frames(1);
  for (int round = 0; round < 40; ++round) {
    // A reference, so the reads below see what each Update changes.
    const gmAreaRandomSequence::Slot& slot = sequence->GetSlot(0);
    // Let the slot's timer run out: the sequence's first call.
    while (slot.playsLeft == 0) sequence->Update(0.25f);
    // The first call is already playing and is not part of playsLeft: 2 to 4 replays make the 3 to
    // 5 plays.
    const int replays = slot.playsLeft;
    const mlVector3D offset = slot.position - gmSoundSystem3::GetMicrophonePosition(0);
    EXPECT_GE(std::fabs(offset.x), 5.0f);
    EXPECT_LE(std::fabs(offset.x), 100.0f);
    EXPECT_LE(std::fabs(offset.y), 45.0f);
    // Each replay must get a new voice id. The set drops duplicates, so its size equals the number
    // of plays just when that holds.
    std::set<unsigned int> calls = {slot.voice};
    while (slot.playsLeft > 0) {
      // Ending the call by hand lets the next Update see it finished. The step of 0 shows that a
      // replay waits for that end and not for time to pass.
      player->StopVoice(slot.voice, false);
      const int left = slot.playsLeft;
      sequence->Update(0.0f);
      EXPECT_EQ(slot.playsLeft, left - 1) << "one replay once the call has ended";
      calls.insert(slot.voice);
    }
    const int plays = static_cast<int>(calls.size());
    EXPECT_EQ(plays, 1 + replays) << "at the same place each time";
    counts.insert(plays);
    EXPECT_GE(plays, 3);
    EXPECT_LE(plays, 5);
    // playsLeft is 0 again at this point, so the next round waits for a new first call.
    player->StopVoice(slot.voice, false);
  }
  // The bounds above would also pass if the count never varied; the 40 rounds must show all three
  // values.
  EXPECT_EQ(counts, (std::set<int>{3, 4, 5}));
}

TEST_F(Ambience, SuspendStopsEverythingAndTheNextUpdateStartsItAgain) {
  Add("SoundPoint", "Wind_Cold", 0);
  Add("SoundPoint", "Rain", 12);
  // The manager still makes an ambience for a name missing from the list, which is why index 2
  // exists below.
  Add("SoundPoint", "No_Such_Sound", 12);
  manager->Initialise();
  Frames(12);
  auto* wind = dynamic_cast<gmWindGenerator*>(manager->GetAmbiences()[0]);
  auto* rain = dynamic_cast<gmAmbienceNoise*>(manager->GetAmbiences()[1]);
  auto* unknown = dynamic_cast<gmAmbienceNoise*>(manager->GetAmbiences()[2]);
  EXPECT_NE(wind->GetVoice(1), 0u);
  EXPECT_NE(rain->GetVoice(), 0u);
  EXPECT_EQ(unknown->GetVoice(), 0u) << "a sound the list does not know plays nothing";
  gmSoundSystem3::SuspendSubSystems(gmSoundSubSystem_Ambience);
  // Checked with no frame in between: the voices stop within the suspend call itself.
  EXPECT_EQ(wind->GetVoice(0), 0u);
  EXPECT_EQ(rain->GetVoice(), 0u);
  Frames(3);
  EXPECT_EQ(rain->GetVoice(), 0u) << "nothing while suspended";
  gmSoundSystem3::ResumeSubSystems(gmSoundSubSystem_Ambience, false);
  Frames(1);
  EXPECT_NE(rain->GetVoice(), 0u);
  EXPECT_TRUE(manager->IsStarted());
}

TEST_F(Ambience, BoxVoicesAreDetunedAgainstEachOther) {
  // Kind 5 lowers the first voice below "MinPitchBend" (0.9); kind 11 plays the pair at the two bends.
  const struct {
    int kind;
    float first;
    float second;  // 0: the sound's own pitch bend, left alone
  } cases[] = {{5, 0.85f, 0.0f}, {11, 0.9f, 1.2f}};
  // These ambiences are made directly and are not in the manager's list, so the test starts,
  // updates, stops and deletes them itself.
  for (const auto& c : cases) {
    gmAmbience* ambience = gmAmbienceManager::InitialiseAmbienceType(c.kind, Add("SoundBox", "Bird", c.kind));
    auto* box = dynamic_cast<gmAmbienceUnPhasePL2Box*>(ambience);
    ASSERT_NE(box, nullptr);
    box->Start();
    ASSERT_NE(Looping(box->GetVoice(0)), nullptr);
    EXPECT_EQ(box->GetVoice(1), 0u);
    EXPECT_FLOAT_EQ(Looping(box->GetVoice(0))->GetPitchBend(), c.first) << c.kind;
    // Start gives the first voice alone and the first Update adds the second, even with no time
    // passed.
    box->Update(0.0f);
    ASSERT_NE(Looping(box->GetVoice(1)), nullptr);
    // Kind 5 makes no claim on the second voice, so its pitch is not compared.
    if (c.second > 0.0f) {
      EXPECT_FLOAT_EQ(Looping(box->GetVoice(1))->GetPitchBend(), c.second) << c.kind;
    }
    box->Stop();
    EXPECT_EQ(box->GetVoice(0), 0u);
    delete ambience;
  }
}

TEST_F(Ambience, SplinesAndSurfFollowTheListener) {
  dbObject* object = Add("SoundSpline", "Ambience_Jungle", 7);
  auto* points = new dbVectorArrayData();
  points->SetLabel("SplinePoints");
  // A line of two points along X, given by index so that their order is certain.
  points->InsertDataVectorN(0, mlVector3D(0.0f, 0.0f, 0.0f));
  points->InsertDataVectorN(1, mlVector3D(100.0f, 0.0f, 0.0f));
  object->AddData(points);
  Add("SoundPoint", "Ambience_Sea", 13, mlVector3D(0.0f, 50.0f, 0.0f));
  manager->Initialise();
  auto* spline = dynamic_cast<gmAmbienceSpline*>(manager->GetAmbiences()[0]);
  auto* surf = dynamic_cast<gmAmbienceNoise*>(manager->GetAmbiences()[1]);
  ASSERT_NE(spline, nullptr);
  ASSERT_EQ(spline->GetPoints().size(), 2u);
  EXPECT_FLOAT_EQ(spline->GetPoints()[1].x, 100.0f);

  // The listener at (30, 55): 30.4 from the surf's place, beyond 1.5 "MinDist" (6).
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::Instance()->PositionMicrophone(mlTransform(mlQuaternionIdentity, mlVector3D(30, 55, 0), 1.0f), 0);
  gmSoundSystem3::EndFrame();
  // One frame starts the voices and the next is the first update, which the spline's right voice
  // needs.
  Frames(2);
  ASSERT_NE(Looping(spline->GetVoice(0)), nullptr);
  ASSERT_NE(Looping(spline->GetVoice(1)), nullptr) << "the right voice joins at the first update";
  EXPECT_NEAR(Looping(surf->GetVoice())->GetPosition().x, 0.0f, 1e-4f);
  EXPECT_NEAR(Looping(surf->GetVoice())->GetPosition().y, 50.0f, 1e-4f);
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::Instance()->PositionMicrophone(mlTransform(mlQuaternionIdentity, mlVector3D(0, 52, 0), 1.0f), 0);
  gmSoundSystem3::EndFrame();
  Frames(1);
  // The listener is now 2 from the surf's place, inside the limit of 1.5 * 4 = 6, so the sound
  // leaves that place for the listener's y of 52.
  EXPECT_NEAR(Looping(surf->GetVoice())->GetPosition().x, 2.0f, 1e-4f) << "near: slides beside the listener";
  EXPECT_NEAR(Looping(surf->GetVoice())->GetPosition().y, 52.0f, 1e-4f);
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::Instance()->PositionMicrophone(mlTransform(mlQuaternionIdentity, mlVector3D(0, 10, 0), 1.0f), 0);
  gmSoundSystem3::EndFrame();
  Frames(1);
  // 40 away from the surf's place, so the sound is not left where it had slid to.
  EXPECT_NEAR(Looping(surf->GetVoice())->GetPosition().y, 50.0f, 1e-4f) << "far: back at its own place";
}

using AmbienceDeathTest = Ambience;

// GoogleTest runs suites whose names end in "DeathTest" ahead of the others. Each fatal call runs
// in a child process, so the manager here survives the first one and can be used for the second.
TEST_F(AmbienceDeathTest, ASecondStartAndABadSplineAreFatal) {
  EXPECT_EXIT(gmAmbienceManager::Startup(), ::testing::ExitedWithCode(1), "the manager exists already");
  dbObject* spline = Add("SoundSpline", "Ambience_Jungle", 6);
  // A single vector under the right label: the type of the data is wrong, not its name.
  auto* points = new dbVectorData();
  points->SetLabel("SplinePoints");
  spline->AddData(points);
  EXPECT_EXIT(manager->Initialise(), ::testing::ExitedWithCode(1), "\"SplinePoints\" is not a list of vectors");
}

}  // namespace
