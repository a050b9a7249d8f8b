// The lens filters: a fade's length from the time per unit of level, a jump, the hidden level, the contrast
// table, the packed draw colour, and the manager's seven slots, the weather filter following the weather and
// which filters step with dynamic filters on or off.
#include "game/environment/weather/GM_FullScreenEffectsManager.h"
#include "game/environment/weather/GM_LensFilter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Steps of 0.1 s until the fade ends; the time they took.
float FadeDuration(gmLensFilter& filter) {
  float time = 0.0f;
  // A fade time of 0 marks the end of a fade, so a filter that isn't fading returns 0 at once. The
  // limit of 1000 steps ends the loop if a fade never finishes.
  for (int step = 0; step < 1000 && filter.GetFadeTime() != 0.0f; ++step) {
    filter.UpdateStep(0.1f);
    time += 0.1f;
  }
  return time;
}

TEST(LensFilter, AFadeTakesTheTimePerUnitTimesTheDistance) {
  struct Case {
    float from, target, timePerUnit, fadeTime;
  };
  // The fade time is the size of the change times the time per unit, whatever its direction: from
  // 1 down to 0.5 at 2 s per unit takes 0.5 x 2 = 1 s.
  for (const Case c : {Case{0.0f, 1.0f, 2.0f, 2.0f}, Case{1.0f, 0.5f, 2.0f, 1.0f}, Case{0.25f, 0.75f, 4.0f, 2.0f}}) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.target);
    gmLensFilter filter;
    filter.SetCurrentLevel(c.from);
    filter.SetLevel(c.target, c.timePerUnit);
    EXPECT_FLOAT_EQ(filter.GetFadeTime(), c.fadeTime);
    const float took = FadeDuration(filter);
    // The summed 0.1 s steps carry rounding errors, so the fade may end a step earlier or later.
    // The tolerance accepts anything from the fade time itself to two steps beyond it.
    EXPECT_NEAR(took, c.fadeTime + 0.1f, 0.101f) << "it ends on the step after the fade time";
    EXPECT_EQ(filter.GetLevel(), c.target);
    EXPECT_EQ(filter.GetFadeTime(), 0.0f);
  }
}

TEST(LensFilter, NoTimeJumpsAtTheNextStepAndARunningFadeKeepsItsClock) {
  gmLensFilter filter;
  filter.SetLevel(0.7f, 0.0f);
  EXPECT_EQ(filter.GetLevel(), 0.0f) << "not before the step";
  // SetLevel only stores the target, and even a step of no length applies it when the time per
  // unit is 0.
  filter.UpdateStep(0.0f);
  EXPECT_EQ(filter.GetLevel(), 0.7f);
  filter.SetLevel(0.0f, 1.0f);
  filter.UpdateStep(0.35f);
  const float mid = filter.GetLevel();
  EXPECT_LT(mid, 0.7f);
  EXPECT_GT(mid, 0.0f);
  // A new target mid-fade: the elapsed time goes on (0.35 of the new 0.5 s), so the next step goes far.
  filter.SetLevel(1.0f, 0.5f / (1.0f - mid));
  filter.UpdateStep(0.1f);
  // Dividing by the distance left makes the new fade last 0.5 s whatever mid is. The clock stands
  // at 0.35 + 0.1 = 0.45 s, which is 90 percent of the way from mid to 1. A clock restarted by
  // SetLevel would give only 20 percent.
  EXPECT_NEAR(filter.GetLevel(), mid + (0.45f / 0.5f) * (1.0f - mid), 1e-5f);
}

TEST(LensFilter, ALevelOfExactlyOne256thHidesIt) {
  gmLensFilter filter;
  // The limit 1/256 is exact in a float, so the comparison has no rounding: the limit itself hides
  // the filter and 0.0039063, just above it, shows it. Shown means that both low flag bits are
  // set, and the one filter has to switch them in step with its level.
  for (const float level : {0.00390625f, 0.0f, 0.0039063f, 1.0f}) {
    filter.SetLevel(level, 0.0f);
    filter.UpdateStep(0.1f);
    const bool shown = (filter.GetFlags() & 3u) == 3u;
    EXPECT_EQ(shown, level > 0.00390625f) << level;
  }
}

TEST(LensFilter, TheContrastTableSteepensAroundTheMiddle) {
  std::uint32_t table[gmLensFilter::c_tableSize];
  gmLensFilter::BuildTable(table, 2.0f);
  const struct {
    int entry;
    std::uint32_t grey;
  } kEntries[] = {{0, 0}, {64, 0}, {128, 127}, {192, 255}, {255, 255}};
  // The values fit ((entry / 256 - 0.5) x gamma + 0.5) x 255, clamped and truncated. At gamma 2,
  // entry 64 gives 0, entry 128 gives 127.5, cut to 127, and entry 192 already reaches 255. Each
  // entry is an opaque grey.
  for (const auto& e : kEntries) {
    EXPECT_EQ(table[e.entry], 0xFF000000u | e.grey << 16 | e.grey << 8 | e.grey) << e.entry;
  }
  gmLensFilter::BuildTable(table, 1.0f);
  EXPECT_EQ(table[100] & 0xFF, 99u) << "gamma 1: the ramp, truncated";
  gmLensFilter filter;
  filter.SetGamma(2.0f);
  EXPECT_EQ(filter.GetTable()[64], 0xFF000000u);
}

TEST(LensFilter, ItsDrawColourIsTheTintWithTheStrengthAsAlpha) {
  // The alpha comes from the strength, 0.4 x 255 = 102 or 0x66, and not from the tint's own alpha
  // of 1. Green is 127.5, truncated to 0x7F.
  EXPECT_EQ(gmLensFilter::PackedColour(gxColor(1.0f, 0.5f, 0.0f, 1.0f), 0.4f), 0x66FF7F00u);
  EXPECT_EQ(gmLensFilter::PackedColour(gxColor(2.0f, -1.0f, 0.0f, 1.0f), 1.0f) >> 24, 0xFFu);
}

class FullScreenEffects : public ::testing::Test {
 protected:
  void SetUp() override { gmFullScreenEffectsManager::Startup(); }
  void TearDown() override { gmFullScreenEffectsManager::Shutdown(); }
  gmFullScreenEffectsManager& Manager() { return *gmFullScreenEffectsManager::s_instance; }
};

TEST_F(FullScreenEffects, SevenNamedSlotsTheWeatherFilterInItsList) {
  const char* const names[] = {"DebugFilter",        "CutSceneFilter", "WeatherFilter",    "DeathSequencePlayer",
                               "DeathSequenceWorld", "VitrionSensor",  "FirstPersonDamage"};
  for (int slot = 0; slot < gmFullScreenEffectsManager::c_filterCount; ++slot) {
    gmLensFilter* filter = gmFullScreenEffectsManager::GetFilter(slot);
    ASSERT_NE(filter, nullptr);
    EXPECT_STREQ(filter->GetName(), names[slot]);
    EXPECT_EQ(filter->GetIndex(), slot) << "its own palette";
  }
  EXPECT_EQ(gmFullScreenEffectsManager::GetFilter(7), nullptr);
  EXPECT_EQ(gmFullScreenEffectsManager::GetFilter(2)->GetDisplayListIndex(), 27);
  EXPECT_EQ(gmFullScreenEffectsManager::GetFilter(0)->GetColor(), gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(gmFullScreenEffectsManager::GetFilter(1)->GetColor().a, 0.0f) << "transparent white";
  // TearDown calls Shutdown once more after this, so a second call without a manager must do no
  // harm. GetFilter has to cope with the missing manager too.
  gmFullScreenEffectsManager::Shutdown();
  EXPECT_EQ(gmFullScreenEffectsManager::GetFilter(0), nullptr);
}

TEST_F(FullScreenEffects, OnlyTheDebugFilterStepsWithoutDynamicFilters) {
  for (const bool dynamic : {false, true}) {
    SCOPED_TRACE(dynamic ? "dynamic" : "not dynamic");
    Manager().SetDynamicFiltersEnabled(dynamic);
    for (int slot = 0; slot < gmFullScreenEffectsManager::c_filterCount; ++slot) {
      // The level is put back to 0 because the pass before may have left 0.5 behind. With no fade
      // time a single step reaches the target, so one Update shows which filters were stepped.
      gmFullScreenEffectsManager::GetFilter(slot)->SetCurrentLevel(0.0f);
      gmFullScreenEffectsManager::GetFilter(slot)->SetLevel(0.5f, 0.0f);
    }
    Manager().Update(0.1f);
    EXPECT_EQ(gmFullScreenEffectsManager::GetFilter(0)->GetLevel(), 0.5f);
    for (int slot = 1; slot < gmFullScreenEffectsManager::c_filterCount; ++slot)
      EXPECT_EQ(gmFullScreenEffectsManager::GetFilter(slot)->GetLevel(), dynamic ? 0.5f : 0.0f) << slot;
  }
}

}  // namespace
