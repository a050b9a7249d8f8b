// The robot's sound hooks over a recording player: the footsteps' rows by surface, episode and liquid, the
// stealth silence that keeps the footprint, the leg moves' crossings, the landings' impacts, the wheel voices'
// reuse, the vehicle knocks' thresholds; the body look's order, the dash glow's fade and the warp's clip side;
// and the sample disc's list naming each of the hooks' sounds with tones its player bank holds.
#include "tests/support/TS_SoundListTones.h"
#include "collision/PL_CollisionMaterial.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/effects/decals/GM_SnowFootstepAttachment.h"
#include "game/environment/eco/ECO_PromotionList.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/effects/GM_MorphonEffectHooks.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "sound/game/GM_SoundList.h"
#include "vehicle/RE_CarCollisionInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace morphonEffectHooksTest {

// Records each sound as "NAME", "NAME x F" or "NAME = V"; voices get rising handles and play while `playing`.
class Recording : public gmMorphonEffectHooks {
 public:
  // Sound names in the order the hooks asked for them; the tests compare the whole list, so order
  // and repeats count as well as names.
  std::vector<std::string> played;
  // Handles passed to StopVoice, oldest first. Stopping a voice is only noted here: VoicePlaying
  // goes by `playing` and does not look at this list.
  std::vector<unsigned int> stopped;
  bool playing = true;

 protected:
  // A negative factor or volume counts as not given, while zero counts as given. The factor is
  // tested first, so when both are given the volume is left out of the text. Two decimals are
  // kept: 0.4 is recorded as "NAME x 0.40", and the expected strings must be written the same way.
  unsigned int PlayAt(const char* name, const mlVector3D&, float factor, float volume) override {
    char text[64];
    if (factor >= 0.0f) {
      std::snprintf(text, sizeof(text), "%s x %.2f", name, factor);
    } else if (volume >= 0.0f) {
      std::snprintf(text, sizeof(text), "%s = %.2f", name, volume);
    } else {
      std::snprintf(text, sizeof(text), "%s", name);
    }
    played.emplace_back(text);
    // Raised before it is returned, so the first handle is 1 and zero stays free to mean "no
    // voice", as VoicePlaying has it. PlayImmediate draws on the same counter, so no two sounds of
    // one recorder share a handle.
    return ++m_next;
  }
  unsigned int PlayImmediate(const char* name, bool) override {
    played.emplace_back(name);
    return ++m_next;
  }
  bool VoicePlaying(unsigned int voice) const override { return voice != 0 && playing; }
  void StopVoice(unsigned int voice) override { stopped.push_back(voice); }

 private:
  unsigned int m_next = 0;
};

class Hooks : public ::testing::Test {
 protected:
  // The episode lives in the metagame's shared data, not in the fixture, so it is saved here
  // before a test changes it and put back in TearDown.
  void SetUp() override {
    episode = gmMetaGame::GetEpisodeData()->GetEpisode();
    gmCallRecord::SetRecord(&record);
  }
  void TearDown() override {
    // The recorder holds the address of a fixture member; it is detached before that member is
    // destroyed.
    gmCallRecord::SetRecord(nullptr);
    gmMetaGame::GetEpisodeData()->SetEpisode(episode);
  }
  // The surface reactions started since the last call: each is then run to its end.
  int Impacts() {
    // Summed over the pools of each slot before the update below ends them. Since nothing is left
    // running, a second call counts only what was started after this one, and a test can check one
    // action at a time.
    int running = 0;
    for (int slot = 0; slot < gmSurfaceImpactManager::c_slotCount; ++slot)
      running += impacts.GetPool(slot).GetActiveCount();
    impacts.Update(60.0f);
    return running;
  }
  // The level's effect services, made before the surface impacts that borrow their effects and gone after.
  struct EffectServices {
    // The member `system` is already constructed when this body runs, although it is declared
    // further down.
    EffectServices() { system.StartupPhase1(); }
    ~EffectServices() { system.Shutdown(); }
    gmDataDrivenEffectSystem system;
  } effectArchive;
  // Must stay below effectArchive: members are built in declaration order and destroyed in
  // reverse, which is what gives the effect services the longer life.
  gmSurfaceImpactManager impacts;
  int episode = 0;
  std::vector<std::string> record;
  gmMorphonData data;
  const mlVector3D at = mlVector3D(1.0f, 2.0f, 0.0f);
};

using Sounds = std::vector<std::string>;

// With a liquid the row comes from the episode and the ground is ignored: rock in water gives the
// jungle sound in episode 3, and dirt in water gives the rock sound in episode 5. On dry ground
// the flags choose, and dirt goes before rock when both are set. `hard` turns the Light name into
// the Heavy one.
TEST_F(Hooks, AFootstepPlaysItsSurfacesRowOrTheLiquidsByEpisodeAndStealthKeepsOnlyTheFootprint) {
  struct Case {
    const char* name;
    unsigned int ground;
    int episode;
    bool water, hard, stealth;
    Sounds expected;
  };
  const unsigned int dirt = gmMorphonEffectHooks::c_dirt, rock = gmMorphonEffectHooks::c_rock;
  const Case cases[] = {
      {"dirt and rock: the dirt row", dirt | rock, 0, false, false, false,
       {"Rock_Footstep_Light x 0.40", "Jungle_Footstep_Light x 0.70"}},
      {"rock in episode 4", rock, 4, false, false, false,
       {"Rock_Footstep_Light x 0.45", "Snow_Footstep_Light x 0.60"}},
      {"rock elsewhere", rock, 1, false, false, false, {"Rock_Footstep_Light"}},
      {"grass", gmMorphonEffectHooks::c_grass, 0, false, false, false, {"Jungle_Footstep_Light"}},
      {"snow, hard", gmMorphonEffectHooks::c_snow, 0, false, true, false, {"Snow_Footstep_Heavy"}},
      {"sand", gmMorphonEffectHooks::c_sand, 0, false, false, false, {"Jungle_Footstep_Light"}},
      {"metal", gmMorphonEffectHooks::c_metal, 0, false, false, false, {"Rock_Footstep_Light"}},
      {"water in episode 3: jungle", rock, 3, true, false, false, {"Jungle_Footstep_Light"}},
      {"water in episode 1: snow", rock, 1, true, false, false, {"Snow_Footstep_Light"}},
      {"water in episode 5: rock", dirt, 5, true, true, false, {"Rock_Footstep_Heavy"}},
      {"stealth", dirt, 0, false, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Episode, ground and water are written anew for each case because `data` and the metagame
    // outlive the loop pass.
    gmMetaGame::GetEpisodeData()->SetEpisode(c.episode);
    data.groundFlags = c.ground;
    data.inWater = c.water;
    static const gmScheduledObjectDistributionEntry rows[] = {
        {&gmSnowFootstepAttachment::CreationMethod, 1, nullptr, nullptr, nullptr}};
    // A new archive for each case, so a footprint left running by an earlier case cannot satisfy
    // the check at the end of this one.
    gmScheduledObjectArchive archive(rows, 1);
    gmScheduledObject* footprints = archive.FindFirstObject(&gmSnowFootstepAttachment::CreationMethod);
    ASSERT_NE(footprints, nullptr);
    Recording hooks;
    hooks.FootDown(data, at, c.hard, c.stealth);
    EXPECT_EQ(hooks.played, c.expected);
    EXPECT_EQ(footprints->GetState(), gmScheduledObject::c_stateRunning) << "the footprint layer is asked in every case";
  }
}

// The thresholds are strict on both sides: 0.3 to 0.4 and 0.2 to 0.3 are silent, as one end lies
// on 0.3. Direction does not matter, so 0.35 to 0.25 sounds too. A large step is taken for a wrap:
// 0.1 to 0.9 spans both thresholds and is silent, while 0.29 to 0.78 still counts as one crossing
// of 0.3.
TEST_F(Hooks, TheLegMovesCrossThreeTenthsAndEightTenthsButNotAWrap) {
  struct Case {
    float from, to;
    bool stealth;
    int moves;
  };
  for (const Case& c : {Case{0.95f, 0.05f, false, 0}, Case{0.25f, 0.35f, false, 1}, Case{0.35f, 0.25f, false, 1},
                        Case{0.3f, 0.4f, false, 0}, Case{0.2f, 0.3f, false, 0}, Case{0.75f, 0.85f, false, 1},
                        Case{0.29f, 0.78f, false, 1}, Case{0.25f, 0.35f, true, 0}, Case{0.1f, 0.9f, false, 0}}) {
    Recording hooks;
    hooks.Stride(c.from, c.to, at, c.stealth);
    // The expected list is `moves` copies of the one name; zero moves makes it empty.
    EXPECT_EQ(hooks.played, Sounds(static_cast<std::size_t>(c.moves), "LegMove")) << c.from << " -> " << c.to;
  }
}

// The blocks share `data`, the impacts and the episode, but each has its own recorder. Grass
// therefore stays set throughout, and each Impacts call also clears the ground for the next block.
TEST_F(Hooks, ALandingHitsTheGroundUnlessInALiquidOrStealthed) {
  data.groundFlags = gmMorphonEffectHooks::c_grass;
  {
    Recording hooks;
    hooks.JumpLand(data, at, true, false);
    EXPECT_EQ(hooks.played, (Sounds{"Jungle_Jump_Land", "LegMove"}));
    EXPECT_EQ(Impacts(), 1);
  }
  record.clear();
  {
    Recording hooks;
    hooks.JumpLand(data, at, true, true);
    EXPECT_TRUE(hooks.played.empty());
    EXPECT_EQ(Impacts(), 0) << "a stealthed landing leaves no mark";
  }
  record.clear();
  {
    // Episode 4 picks the snow row for the liquid in place of grass's jungle row. It stays set for
    // the blocks below, where grass on dry ground still gives jungle sounds, and TearDown restores
    // it.
    gmMetaGame::GetEpisodeData()->SetEpisode(4);
    data.inLava = true;
    Recording hooks;
    hooks.JumpLand(data, at, true, false);
    EXPECT_EQ(hooks.played, (Sounds{"Snow_Jump_Land", "LegMove"}));
    EXPECT_EQ(Impacts(), 0);
    // Cleared because the landings and skid below use the same data and expect dry ground.
    data.inLava = false;
  }
  record.clear();
  {
    // The third argument is false here, and stealth is true yet has no effect: the sounds play and
    // the ground is marked. The "=" form shows that the landing sound is given a volume, not a
    // factor.
    Recording hooks;
    hooks.JumpLand(data, at, false, true);
    EXPECT_EQ(hooks.played, (Sounds{"LegMove", "Gizmite_Jump_Land = 0.40"})) << "not the player's: no silence";
    EXPECT_EQ(Impacts(), 1);
  }
  record.clear();
  Recording hooks;
  hooks.Skidding(data, at);
  // Counted before StartSkid and JumpLiftOff, so the one impact can only be Skidding's. Skidding
  // adds no sound either, as the list at the end holds just what the two later calls play.
  EXPECT_EQ(Impacts(), 1) << "a skid marks the ground every frame";
  hooks.StartSkid(data, at, at, false);
  hooks.JumpLiftOff(data, at, false);
  EXPECT_EQ(hooks.played, (Sounds{"Jungle_Skid", "Jungle_Jump_LiftOff", "LegMove"}));
}

// Two slots are used in turn. Bounces 1 and 2 fill slots 0 and 1; bounce 3 stops voice 1 and takes
// slot 0; bounce 4 stops voice 2 and takes slot 1. Once voices report as finished, bounce 5 plays
// with nothing to stop.
TEST_F(Hooks, TwoQuickBouncesStopTheOlderWheelVoice) {
  Recording hooks;
  hooks.WheelDown(at, false);
  hooks.WheelDown(at, false);
  EXPECT_EQ(hooks.GetWheelVoice(0), 1u);
  EXPECT_EQ(hooks.GetWheelVoice(1), 2u);
  EXPECT_TRUE(hooks.stopped.empty());
  hooks.WheelDown(at, false);
  EXPECT_EQ(hooks.stopped, std::vector<unsigned int>{1u});
  EXPECT_EQ(hooks.GetWheelVoice(0), 3u) << "the older slot takes the new bounce";
  hooks.WheelDown(at, false);
  EXPECT_EQ(hooks.stopped, (std::vector<unsigned int>{1u, 2u}));
  hooks.playing = false;
  hooks.WheelDown(at, false);
  EXPECT_EQ(hooks.stopped.size(), 2u) << "a finished voice frees its slot";
  hooks.WheelDown(at, true);
  // Five bounces were heard before this one, so the count stays at five when the sixth is
  // stealthed.
  EXPECT_EQ(hooks.played.size(), 5u) << "stealth: silent";
}

// Both limits are strict: 600 does nothing and 4000 makes no sound. Between them the ground
// already returns a strength. The crate sets the `rumble` flag instead and returns zero, and
// neither it nor a null material sounds even at 5000.
TEST_F(Hooks, AVehicleKnockSoundsAbove4000AndRumblesAbove600) {
  plCollisionMaterial ground(qorString("ground"), 0x1000, true);
  ground.surfaceType = 0x1;  // dirt: the knock on it shows a reaction
  plCollisionMaterial crate(qorString("crate"), 0x8, true);
  struct Case {
    const char* name;
    const plCollisionMaterial* material;
    float impulse;
    mlVector3D normal;
    float angle;
    Sounds expected;
    bool strength, rumble;
    // Above 600, each of these knocks shows one reaction whatever the material, null included; the
    // dirt ground adds a second.
    int impacts;
  };
  const mlVector3D up(0.0f, 0.0f, 1.0f), side(1.0f, 0.0f, 0.0f);
  // The suspension sound needs both an upward normal and a small angle: 0.2 passes and 0.5 falls
  // back to the plain impact.
  const Case cases[] = {
      {"exactly 600: nothing", &ground, 600.0f, side, 0.0f, {}, false, false, 0},
      {"4000: a rumble, no sound", &ground, 4000.0f, side, 0.0f, {}, true, false, 2},
      {"above 4000 on its side", &ground, 4001.0f, side, 0.0f, {"Player_Vehicle_Impact"}, true, false, 2},
      {"above 4000 on its wheels", &ground, 5000.0f, up, 0.2f, {"Player_Vehicle_Suspension"}, true, false, 2},
      {"up but at an angle", &ground, 5000.0f, up, 0.5f, {"Player_Vehicle_Impact"}, true, false, 2},
      {"a crate: the pad's action", &crate, 5000.0f, side, 0.0f, {}, false, true, 1},
      {"no material", nullptr, 5000.0f, side, 0.0f, {}, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record.clear();
    reCarCollisionInfo contact;
    contact.material = c.material;
    contact.impulse = c.impulse;
    contact.normal = c.normal;
    contact.angleFactor = c.angle;
    Recording hooks;
    hooks.playing = false;
    // Reset for each case, so a true value can only have been set by this call.
    bool rumble = false;
    const float strength = hooks.CarCollision(contact, rumble);
    EXPECT_EQ(hooks.played, c.expected);
    EXPECT_EQ(strength > 0.0f, c.strength) << strength;
    EXPECT_EQ(rumble, c.rumble);
    EXPECT_EQ(Impacts(), c.impacts);
  }
  reCarCollisionInfo knock;
  knock.material = &ground;
  knock.impulse = 9000.0f;
  knock.normal = side;
  Recording hooks;
  bool rumble = false;
  // An impulse of 9000 gives 0.09, one hundred-thousandth of it. The recorder's voices play by
  // default, so the next call finds this knock's voice still sounding.
  EXPECT_FLOAT_EQ(hooks.CarCollision(knock, rumble), 0.09f);
  hooks.CarCollision(knock, rumble);
  EXPECT_EQ(hooks.played, Sounds{"Player_Vehicle_Impact"}) << "not again while its voice plays";
}

// The two requests are passed by reference and the one served is cleared, so these calls depend on
// their order. Each call drops whatever won the one before, which uncovers the next look in line:
// shock, 20, 1, 14, 5, then 2, and 0 when nothing applies.
TEST(BodyLook, TheFirstMatchWinsAndAWaterRequestWaitsBehindAShock) {
  bool shock = true, water = true;
  EXPECT_EQ(gmMorphonEffectHooks::ChooseLook(shock, water, true, true, 1.0f, 1), gmMorphonEffectHooks::Look_Shock);
  EXPECT_FALSE(shock);
  EXPECT_TRUE(water) << "taken next frame";
  EXPECT_EQ(gmMorphonEffectHooks::ChooseLook(shock, water, true, true, 1.0f, 1), 20);
  EXPECT_EQ(gmMorphonEffectHooks::ChooseLook(shock, water, true, true, 1.0f, 1), 1);
  EXPECT_EQ(gmMorphonEffectHooks::ChooseLook(shock, water, false, true, 1.0f, 1), 14);
  EXPECT_EQ(gmMorphonEffectHooks::ChooseLook(shock, water, false, false, 1.0f, 1), 5);
  EXPECT_EQ(gmMorphonEffectHooks::ChooseLook(shock, water, false, false, 0.0f, 2), 2);
  EXPECT_EQ(gmMorphonEffectHooks::ChooseLook(shock, water, false, false, 0.0f, 3), 0);
}

// The alpha is the countdown over the fade length, capped at 1. States 17 and 8 fade over 0.4, so
// 0.2 gives 0.5 and 0.1 gives 0.25; state 1 fades over 1.5, so 0.75 gives 0.5.
TEST(BodyLook, TheDashGlowFadesOverItsLastFourTenthsGlidingAndItsLastSecondAndAHalfElsewhere) {
  struct Case {
    int state;
    float countdown, alpha;
  };
  for (const Case& c : {Case{17, 0.2f, 0.5f}, Case{17, 0.4f, 1.0f}, Case{17, 1.0f, 1.0f}, Case{8, 0.1f, 0.25f},
                        Case{1, 0.75f, 0.5f}, Case{1, 1.0f, 1.0f / 1.5f}, Case{1, 2.0f, 1.0f}})
    EXPECT_FLOAT_EQ(gmMorphonEffectHooks::DashGlowAlpha(c.countdown, c.state), c.alpha)
        << c.state << " at " << c.countdown;
}

// The gate stands at x = 10 and the camera at x = 0. A robot at 8 is on the camera's side of it;
// one at 12 is beyond.
TEST(BodyLook, AcrossAGateFromTheCameraTheClipSideIsFalse) {
  const mlVector3D gate(10.0f, 0.0f, 0.0f);
  EXPECT_TRUE(gmMorphonEffectHooks::ClipSide(gate, mlVector3D(8.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 2.0f)));
  EXPECT_FALSE(gmMorphonEffectHooks::ClipSide(gate, mlVector3D(12.0f, 1.0f, 0.0f), mlVector3D(0.0f, 0.0f, 2.0f)));
}

TEST(BodyLook, TheVegetationFadesInsideTheCamerasDistanceWhenTheCameraIsWithinSevenAcrossTheGround) {
  // Both results are squared distances: the usual 49 and 81 are 7 and 9 squared. In the near cases
  // they are the squared ground distance less 4 and less 2.
  struct Case {
    mlVector3D robot, camera;
    float fadeOut, fadeIn;
  };
  const Case cases[] = {
      // Behind the robot, 5 across the ground: 25 - 4 and 25 - 2; the heights never count.
      {mlVector3D(1.0f, 2.0f, 0.0f), mlVector3D(4.0f, 6.0f, 9.0f), 21.0f, 23.0f},
      // Just inside 7, and exactly at it (the usual distances).
      {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(-6.99f, 0.0f, 1.0f), 6.99f * 6.99f - 4.0f, 6.99f * 6.99f - 2.0f},
      {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, -7.0f, 1.0f), 49.0f, 81.0f},
      {mlVector3D(3.0f, 3.0f, 0.0f), mlVector3D(30.0f, 3.0f, 2.0f), 49.0f, 81.0f},
      // Straight above: the fade starts below zero, every plant near stays.
      {mlVector3D(2.0f, 2.0f, 0.0f), mlVector3D(2.0f, 2.0f, 5.0f), -4.0f, -2.0f},
  };
  for (const Case& c : cases) {
    // Zeroed so that each checked value must have been written by this call, not left over from
    // the case before.
    g_ecoFadeOutTriggerDistanceSquared = g_ecoFadeInTriggerDistanceSquared = 0.0f;
    gmMorphonEffectHooks::FadeVegetation(c.robot, c.camera);
    EXPECT_NEAR(g_ecoFadeOutTriggerDistanceSquared, c.fadeOut, 1e-4f) << c.camera.x << "," << c.camera.y;
    EXPECT_NEAR(g_ecoFadeInTriggerDistanceSquared, c.fadeIn, 1e-4f) << c.camera.x << "," << c.camera.y;
  }
  // These are globals that outlive the test, so the usual distances are put back for whatever runs
  // next.
  g_ecoFadeOutTriggerDistanceSquared = 49.0f;
  g_ecoFadeInTriggerDistanceSquared = 81.0f;
}

// The sample disc's source named by its path below data/.
std::string SampleFile(const std::string& name) {
  // Without the variable the path starts at the working directory.
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  std::ifstream in(std::string(source != nullptr ? source : ".") + "/data/" + name);
  std::stringstream text;
  // A file that cannot be opened adds nothing, so the caller gets an empty string and no error.
  text << in.rdbuf();
  return text.str();
}

TEST(SampleDisc, TheListNamesEachHookSoundWithTonesOfThePlayerBank) {
  EXPECT_EQ(static_cast<int>(gmSoundList::GetSoundIDFromStringNoFatalError(qorString("PlayerDamage_Guerilla_EMP"))),
            268);
  // The jet bike's engines start sound 45 by its number.
  EXPECT_EQ(static_cast<int>(gmSoundList::GetSoundIDFromStringNoFatalError(qorString("Dropship"))), 45);
  // Each "~NAME" block's quoted tone names.
  std::map<std::string, std::vector<std::string>> tones = ts::SoundListTones(SampleFile("soundlst.txt"));
  const std::set<std::string> bank = ts::SoundBankTones(SampleFile("sounde/Player.txt"));
  // Stops the test here, since with an empty bank each tone below would be reported as missing.
  ASSERT_FALSE(bank.empty());
  // Written by hand: a sound newly used by the hooks is checked only once its name is added here.
  const char* sounds[] = {"Rock_Footstep_Light", "Rock_Footstep_Heavy", "Jungle_Footstep_Light", "Jungle_Footstep_Heavy",
                          "Snow_Footstep_Light", "Snow_Footstep_Heavy", "LegMove", "Rock_Jump_LiftOff",
                          "Jungle_Jump_LiftOff", "Snow_Jump_LiftOff", "Rock_Jump_Land", "Jungle_Jump_Land",
                          "Snow_Jump_Land", "Gizmite_Jump_Land", "Rock_Skid", "Jungle_Skid", "Snow_Skid",
                          "Player_Vehicle_Suspension_Bounce", "Player_Vehicle_Suspension", "Player_Vehicle_Impact",
                          "TransformCar_Crap", "TransformBot_Crap", "Dash", "Fusebond", "Glide", "Rock_Melee",
                          "Jungle_Melee", "Snow_Brisko_Melee_1", "MeleeSwipe", "PlayerDamage_Guerilla_EMP",
                          "Dropship"};
  for (const char* sound : sounds) {
    SCOPED_TRACE(sound);
    // Must come before the indexing below, as operator[] on a map would quietly insert an empty
    // entry for a missing name. A failure ends the test, leaving the later sounds unchecked.
    ASSERT_EQ(tones.count(sound), 1u);
    // Without this, a block with no tones would pass, because the loop below would have nothing to
    // check.
    EXPECT_FALSE(tones[sound].empty());
    for (const std::string& tone : tones[sound]) EXPECT_EQ(bank.count(tone), 1u) << tone;
  }
}

}  // namespace morphonEffectHooksTest
