// The intro's pieces: movie paths and the intro's movie streams, the backdrop's scroll and fades, the help text's
// fades and bands, the code-built menu and its arrows, the 50/60 Hz screens, and the UI data tool.
#include "files/PK_Directory.h"
#include "files/data/DB_DictionaryManager.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/util/UT_Localisation.h"
#include "foundation/util/UT_Localisation_Testing.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/ui/GM_FixSlashes.h"
#include "game/movie/FMV_Stream.h"
#include "game/movie/FMV_StreamPS2.h"
#include "game/movie/FMV_System.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/screens/GM_ScreenFrequencySelect.h"
#include "game/ui/screens/GM_ScreenFrequencyTest.h"
#include "game/ui/screens/GM_ScreenMenu.h"
#include "game/ui/room/GM_UIDepthOfFieldEffect.h"
#include "game/ui/room/GM_UIEffectSystem.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "sound/game/GM_SoundSystem3.h"
#include "game/ui/frontend/GM_UIIntro.h"
#include "game/ui/frontend/GM_UIIntroBackdropSystem.h"
#include "game/ui/frontend/GM_UIPopUpOverlay.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "game/ui/frontend/GM_UISystem.h"
#include "game/ui/framework/FE_Screen.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "tests/support/TS_UISoundsHeard.h"
#include "tests/support/TS_FrontEndRoom.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_MovieFixture.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/ui/TL_UIData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------------------
// Movie paths and the movie stand-in.

TEST(IntroMovies, FixSlashesNormalisesMoviePaths) {
  // Pairs of input and expected result; the input is also printed on failure, so a broken pair
  // names itself.
  struct Case {
    const char* in;
    const char* out;
  };
  // Either kind of slash comes out as a single forward slash, runs collapse to one, leading
  // slashes go and letters turn to capitals. Traced: "\fmv\levels///n04air.m2v" loses its first
  // backslash, the second becomes "/", the three slashes become one, and the rest is capitalised.
  // A path made of nothing but slashes ends up empty, the same as an empty one.
  for (const Case& c : {Case{"\\fmv\\levels///n04air.m2v", "FMV/LEVELS/N04AIR.M2V"}, Case{"", ""},
                        Case{"///a//b", "A/B"}, Case{"FMV/nintro.pss", "FMV/NINTRO.PSS"}, Case{"/", ""},
                        Case{"a\\\\b", "A/B"}}) {
    EXPECT_EQ(FixSlashes(c.in), c.out) << c.in;
  }
}

// Writes one small movie under both regional names into a temporary data root. Since the two files
// hold the same bytes, the tests tell the regions apart by file name and frame rate, not by the
// picture.
class IntroMovieRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // 80 by 48 pixels and four pictures; the texture size, the texture scales and the number of
    // updates checked below all follow from these figures.
    const std::vector<std::uint8_t>& movie = tsMovie::Movie(80, 48, 4, true, 0.2);
    root.Write("FMV/NINTRO.PSS", std::string(movie.begin(), movie.end()));
    root.Write("FMV/PINTRO.PSS", std::string(movie.begin(), movie.end()));
    fmvSystem::Startup(false);
  }
  // Runs before the members are destroyed, so the movie system shuts down while the temporary
  // files and the low heap are still there.
  void TearDown() override {
    fmvSystem::Shutdown();
    // The region settings are shared by the whole process; without the reset a PAL60 choice would
    // reach the next test.
    utLocalisation_ResetForTesting();
  }
  // The streams' rings are read by DMA: from low memory.
  tsMovie::LowHeap heap;
  tsTempDataRoot root;
};

TEST_F(IntroMovieRun, TheRegionChoosesTheFileAndTheRate) {
  // This is the PAL release: PAL60 counts as NTSC.
  struct Case {
    bool pal60;
    const char* file;
    float rate;
  };
  for (const Case& c : {Case{true, "FMV/NINTRO.PSS", 30.0f}, Case{false, "FMV/PINTRO.PSS", 25.0f}}) {
    SCOPED_TRACE(c.file);
    // Each pass starts from fresh region settings, so the PAL60 mode of the pass before cannot
    // decide this one.
    utLocalisation_ResetForTesting();
    utLocalisation::Startup();
    // Has to come before PlayFMV, which picks the file and the rate from this mode as it creates
    // the stream.
    utLocalisation::SetPAL60Mode(c.pal60);
    gmUIIntro intro;
    intro.PlayFMV("Intro", "", true);
    ASSERT_NE(intro.GetFMVStream(), nullptr);
    EXPECT_EQ(intro.GetFMVFileName(), c.file);
    // The cast is unchecked: it relies on the movie system creating fmvStreamPS2 objects, whose
    // rate and ring size the base class pointer is not used for here.
    const auto* stream = static_cast<const fmvStreamPS2*>(intro.GetFMVStream());
    EXPECT_EQ(stream->GetFrameRate(), c.rate);
    EXPECT_EQ(stream->GetRingSize(), 1024000);
    intro.StopFMV();
    // StopFMV leaves the stream in place, so GetFMVStream still returns it. It must be deleted
    // before the next pass, because creating a second stream while one exists ends the process.
    fmvSystem::DeleteStream(intro.GetFMVStream());
  }
}

TEST_F(IntroMovieRun, TheTextureGoesOnceTheMovieHasFinishedBeforeTheStreamIsDeleted) {
  gmUIIntro intro;
  intro.PlayFMV("Intro", "", true);
  fmvStream* stream = intro.GetFMVStream();
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->IsPlaying()) << "playing from the start";
  EXPECT_EQ(intro.GetFMVTexture(), nullptr) << "no picture while the stream fills";
  // The test drives fmvSystem directly, not the intro's own update. The limit of 100 turns a
  // stream that never shows a picture into a failed assertion instead of an endless loop.
  int updates = 0;
  for (; updates < 100 && intro.GetFMVTexture() == nullptr; ++updates) fmvSystem::Update();
  ASSERT_NE(intro.GetFMVTexture(), nullptr);
  EXPECT_EQ(intro.GetFMVTexture()->GetWidth(), 80) << "the picture's own size";
  fmvStreamProperties properties;
  ASSERT_TRUE(stream->GetProperties(properties));
  // The scales are the picture's share of the next powers of two: 80 / 128 = 0.625 across and 48 /
  // 64 = 0.75 down.
  EXPECT_EQ(properties.uScale, 0.625f);
  EXPECT_EQ(properties.vScale, 0.75f);
  // Counted from the update that first gave a texture: four more leave the stream playing and the
  // fifth ends it, so an end that comes one update early or late fails.
  for (int frame = 0; frame < 4; ++frame) fmvSystem::Update();
  EXPECT_TRUE(stream->IsPlaying());
  fmvSystem::Update();
  EXPECT_FALSE(stream->IsPlaying()) << "four pictures, then it ends";
  intro.StopFMV();
  EXPECT_EQ(intro.GetFMVStream(), stream) << "the stream stays until the next update";
  EXPECT_EQ(intro.GetFMVTexture(), nullptr);
  // The intro is not updated again in this test, so the stream that StopFMV left behind is deleted
  // by hand.
  fmvSystem::DeleteStream(stream);
}

TEST_F(IntroMovieRun, AMovieOutsideTheDataRootGivesNoStreamAndAMissingOneIsFatal) {
  gmUIIntro intro;
  // The dot before OUTRO is a pattern character that stands for the region letter, so the check
  // holds for either region. The exit happens in a child process, which leaves this process's
  // intro without a stream for the last check.
  EXPECT_EXIT(intro.PlayFMV("Outro", "", true), ::testing::ExitedWithCode(1), "FMV/.OUTRO.PSS cannot be opened");
  // A path that climbs out of the data root is refused with a null result, whereas a missing file
  // inside the root ends the process. The second path shows that the climb is also caught in the
  // middle: one folder down, then two up.
  EXPECT_EQ(fmvSystem::CreateStream("../FMV/NINTRO.PSS", 30.0f, 1.0f, 1024, 0), nullptr);
  EXPECT_EQ(fmvSystem::CreateStream("FMV/../../NINTRO.PSS", 30.0f, 1.0f, 1024, 0), nullptr);
  EXPECT_EQ(intro.GetFMVTexture(), nullptr);
}

TEST_F(IntroMovieRun, ASecondStreamIsFatal) {
  // Both streams are created in the child process that the death test starts, so the parent has
  // none to delete and TearDown finds the movie system as SetUp left it.
  EXPECT_EXIT(
      {
        fmvSystem::CreateStream("FMV/NINTRO.PSS", 30.0f, 1.0f, 0x68000, 0);
        fmvSystem::CreateStream("FMV/PINTRO.PSS", 30.0f, 1.0f, 0x68000, 0);
      },
      ::testing::ExitedWithCode(1), "a second stream, for FMV/PINTRO.PSS");
}

// ---------------------------------------------------------------------------------------------------------
// The backdrop.

class Backdrop : public ::testing::Test {
 protected:
  void SetUp() override { backdrop.StartUp(); }
  // Reads from Backdrop_1, the backdrop that is current after StartUp. It returns a reference into
  // the live backdrop, so a test that wants an earlier state must copy the layer.
  const gmUIIntroBackdropSystem::Layer& Layer(int index) const {
    return backdrop.GetBackdrop(gmUIIntroBackdropSystem::Backdrop_1).m_Layers[index];
  }
  gmUIIntroBackdropSystem backdrop;
};

TEST_F(Backdrop, StartUpFillsBackdropOneAndItsCopies) {
  EXPECT_EQ(gmUIIntroBackdropSystem::GetInstance(), &backdrop);
  EXPECT_EQ(backdrop.GetCurrentBackdrop(), 1);
  EXPECT_EQ(backdrop.GetBackdrop(gmUIIntroBackdropSystem::Backdrop_0).m_LayerCount, 0);
  EXPECT_EQ(backdrop.GetBackdrop(gmUIIntroBackdropSystem::Backdrop_1).m_LayerCount, 6);
  EXPECT_EQ(backdrop.GetBackdrop(gmUIIntroBackdropSystem::Backdrop_2).m_LayerCount, 2);
  EXPECT_EQ(backdrop.GetBackdrop(gmUIIntroBackdropSystem::Backdrop_3).m_LayerCount, 3);
  // The colour is packed as alpha, red, green, blue from the top byte down: 255 is FF, 65 is 41,
  // 87 is 57 and 175 is AF.
  EXPECT_EQ(Layer(0).m_Color, 0xFF4157AFu) << "the tint: 255, 65, 87, 175";
  // A layer that starts switched off is opaque black, not clear; its fade-in nevertheless begins
  // from 0, as the next test shows.
  EXPECT_EQ(Layer(3).m_Color, 0xFF000000u);
  EXPECT_FALSE(Layer(3).m_On);
  EXPECT_EQ(Layer(4).m_BottomRight.y, 390.0f);
  EXPECT_EQ(Layer(5).m_TopLeft.v, 0.75f);
}

TEST_F(Backdrop, ALayerSwitchedOnReachesTheTintInExactly34Updates) {
  // Progress grows by 0.03 an update. After 33 updates it is 0.99, just short; the 34th would make
  // 1.02 and is held at 1, which gives the tint exactly.
  backdrop.SetLayerOn(gmUIIntroBackdropSystem::Backdrop_1, 3, true);
  std::vector<std::uint32_t> colours;
  for (int update = 0; update < 34; ++update) {
    backdrop.Update(1.0f / 30.0f);
    colours.push_back(Layer(3).m_Color);
  }
  // 128 x 0.03 is 3.84, which is cut to the whole weight 3 out of 128. The blend starts from 0,
  // fully clear, not from the black the layer held before.
  EXPECT_EQ(colours[0], gmUIIntroBackdropSystem::Blend(0, 0xFF4157AFu, 3)) << "t = 128 x 0.03";
  EXPECT_NE(colours[32], 0xFF4157AFu) << "one update short";
  EXPECT_EQ(colours[33], 0xFF4157AFu);
  EXPECT_EQ(Layer(3).m_TopLeft.colour, 0xFF4157AFu);
  EXPECT_EQ(Layer(3).m_FadeProgress, 1.0f);
  // Compares the top byte of neighbouring colours; equal values are allowed because the
  // whole-number weight and the blend can round two steps to the same alpha.
  for (std::size_t i = 1; i < colours.size(); ++i) {
    EXPECT_GE(colours[i] >> 24, colours[i - 1] >> 24) << "alpha only grows";
  }
}

TEST_F(Backdrop, SwitchingALitLayerOnRestartsNothingAndOffFadesToClear) {
  // Layer 0 is lit from the start, so asking for it again must leave its progress at the end; a
  // restart would make the layer blink out and fade in anew.
  backdrop.SetLayerOn(gmUIIntroBackdropSystem::Backdrop_1, 0, true);
  EXPECT_EQ(Layer(0).m_FadeProgress, 1.0f);
  backdrop.Update(0.0f);
  EXPECT_EQ(Layer(0).m_Color, 0xFF4157AFu);
  backdrop.SetLayerOn(gmUIIntroBackdropSystem::Backdrop_1, 4, true);
  EXPECT_EQ(Layer(4).m_TargetColor, 0xFF000000u) << "blend mode 1 fades to black";
  // Fading off starts from the colour the layer has at that moment, and so the tint is expected as
  // the start colour.
  backdrop.SetLayerOn(gmUIIntroBackdropSystem::Backdrop_1, 0, false);
  EXPECT_EQ(Layer(0).m_StartColor, 0xFF4157AFu);
  // Zero seconds are passed and the fade still completes in 34 updates: the step belongs to the
  // update, not to the elapsed time.
  for (int update = 0; update < 34; ++update) backdrop.Update(0.0f);
  EXPECT_EQ(Layer(0).m_Color, 0u);
}

TEST_F(Backdrop, LayerZeroScrollsAndWrapsWithoutAJump) {
  // Both corners are noted before any update, so that the width between them can be compared again
  // after the wrap.
  const float u0 = Layer(0).m_TopLeft.u;
  const float u1 = Layer(0).m_BottomRight.u;
  backdrop.Update(0.0f);
  // Scrolling takes 0.0006 off u at each update, whatever time is passed in.
  EXPECT_NEAR(Layer(0).m_TopLeft.u, u0 - 0.0006f, 1e-6f);
  EXPECT_NEAR(Layer(0).m_BottomRight.u, u1 - 0.0006f, 1e-6f);
  // Both corners below -1 jump by +1: the width between them stays.
  int updates = 1;
  float before = Layer(0).m_BottomRight.u;
  bool wrapped = false;
  // The coordinate falls at every update, so the first rise is the wrap. The limit of 10000
  // updates allows about 6 units of travel, more than the way to -1 needs.
  while (updates < 10000 && !wrapped) {
    backdrop.Update(0.0f);
    ++updates;
    wrapped = Layer(0).m_BottomRight.u > before;
    // Left alone once the wrap is seen, so it still holds the last value before the jump for the
    // checks below.
    if (!wrapped) before = Layer(0).m_BottomRight.u;
  }
  ASSERT_TRUE(wrapped);
  EXPECT_LT(before - 0.0006f, -1.0f) << "both corners had passed -1";
  // One update both scrolls and wraps: the new value is the old one less 0.0006 plus 1. The
  // tolerance covers the rounding gathered over the many small subtractions.
  EXPECT_NEAR(Layer(0).m_BottomRight.u, before - 0.0006f + 1.0f, 1e-4f);
  EXPECT_NEAR(Layer(0).m_BottomRight.u - Layer(0).m_TopLeft.u, u1 - u0, 1e-3f) << "the picture does not change";
}

TEST_F(Backdrop, InvisibleNothingMovesOrFades) {
  // Starts a fade on purpose: with the backdrop visible, the 50 updates below would be enough to
  // finish it, since a fade takes 34.
  backdrop.SetLayerOn(gmUIIntroBackdropSystem::Backdrop_1, 3, true);
  // A copy, not a reference: a reference would follow the live layer and the comparison below
  // would pass whatever happened.
  const gmUIIntroBackdropSystem::Layer before = Layer(0);
  const std::uint32_t colour = Layer(3).m_Color;
  backdrop.m_Visible = false;
  for (int i = 0; i < 50; ++i) backdrop.Update(0.0f);
  EXPECT_EQ(Layer(0).m_TopLeft.u, before.m_TopLeft.u);
  EXPECT_EQ(Layer(3).m_Color, colour);
  EXPECT_EQ(Layer(3).m_FadeProgress, 0.0f);
}

TEST(BackdropDrawing, TheLayersDrawInUnitsOfA512Screen) {
  tsRecordingDevice device;
  // The width differs from 512 so that the scaling shows: a corner at x 512 must land at 640. The
  // vertical axis turns over as well, so y 512 becomes 0, the top of the device.
  device.displayModeInfo.width = 640;
  device.displayModeInfo.height = 448;
  gxImmediate::SetDevice(&device);
  gmUIIntroBackdropSystem backdrop;
  backdrop.StartUp();
  // Drops whatever StartUp may have recorded, so the count below belongs to Render alone.
  device.ClearCalls();
  backdrop.Render();
  const std::vector<std::string> rects = device.CallsNamed("RenderRect");
  // Six rectangles for the six layers of Backdrop_1, so the layer whose m_On is false is drawn too
  // and what is seen of it depends on its colour.
  ASSERT_EQ(rects.size(), 6u);
  EXPECT_NE(rects[0].find("{640, 0,"), std::string::npos) << rects[0] << ": (512, 512) is the top right";
  backdrop.m_Visible = false;
  device.ClearCalls();
  backdrop.Render();
  EXPECT_TRUE(device.CallsNamed("RenderRect").empty());
  // The device is a local object and the immediate drawing keeps a pointer to it, so the pointer
  // is cleared before the device goes out of scope.
  gxImmediate::SetDevice(nullptr);
}

TEST(FrontEndEffects, NoRenderSchemeOrA32BitFrameBufferMakesNoStripBuffers) {
  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  ts::FrontEndRoom room(device);
  gmUIEffectSystem effects;
  effects.StartUp();
  ASSERT_NE(effects.m_DepthOfField, nullptr);
  EXPECT_FALSE(effects.m_DepthOfField->m_Enabled);
  EXPECT_EQ(effects.m_DepthOfField->m_StripBuffer, nullptr);
  EXPECT_EQ(effects.m_DepthOfField->m_StripDepthBuffer, nullptr);
  // The effect exists but is disabled and has no buffers; updating it in that state has to work.
  effects.Update(0.1f);
  effects.Shutdown();
  EXPECT_EQ(effects.m_DepthOfField, nullptr);
  // No surface was created, so shutting down must not ask the device to delete one.
  EXPECT_TRUE(device.CallsNamed("DeleteRenderSurface").empty());
}

// ---------------------------------------------------------------------------------------------------------
// The help text.

class HelpText : public ::testing::Test {
 protected:
  // Leaves the screen in its move-in, where the text follows the screen. A test that wants the
  // text's own fades to run calls Activate first.
  void SetUp() override {
    gxImmediate::SetDevice(&device);
    device.displayModeInfo.width = 512;
    device.displayModeInfo.height = 448;
    name = screen.AddItem("HelpText", item);
    item->Initialise(&screen, name);
    screen.SetSpeeds(2.0f, 2.0f);
    screen.SetTransition(feTransition_MoveIn);
  }
  void TearDown() override { gxImmediate::SetDevice(nullptr); }
  void Activate() {
    screen.SetTransition(feTransition_Active);
  }
  // Updates of 1/30 s until the state is reached; the seconds it took.
  float RunUntil(gmItemHelpText::FadeState state) {
    float seconds = 0.0f;
    // At most 300 updates, ten seconds. If the state is not reached, the long time returned fails
    // the caller's range check instead of hanging the run.
    for (int i = 0; i < 300 && item->GetFadeState() != state; ++i) {
      item->Update(1.0f / 30.0f);
      seconds += 1.0f / 30.0f;
    }
    return seconds;
  }
  tsRecordingDevice device;
  feScreen screen;
  gmItemHelpText* item = new gmItemHelpText;
  const std::string* name = nullptr;
};

TEST_F(HelpText, AChangeFadesOutWaitsAndFadesIn) {
  Activate();
  // Puts the item into Fade_Out at once, so a following RunUntil(Fade_Steady) runs the whole
  // change and does not stop on the steady state it started from.
  item->FadeToNewHelpText("KEY_ONE", "");
  EXPECT_EQ(item->GetShownLine1(), "") << "the lines change only when the fade-out ends";
  const float out = RunUntil(gmItemHelpText::Fade_Waiting);
  // The fade-out lasts half a second; one update more is allowed because the state changes on an
  // update, not between two.
  EXPECT_LE(out, 0.5f + 1.0f / 30.0f);
  EXPECT_GT(out, 0.45f);
  EXPECT_EQ(item->GetShownLine1(), "KEY_ONE");
  EXPECT_EQ(item->GetUpperBandColour() >> 24, 0u) << "the upper band has faded with the text";
  // The lower band's alpha is 0.65 x 255 = 165.75, cut to 165.
  EXPECT_EQ(item->GetLowerBandColour() >> 24, 165u) << "the lower band stays";
  EXPECT_EQ(item->GetTextColour().a, 0.0f);
  const float wait = RunUntil(gmItemHelpText::Fade_In);
  // The pause of 0.15 s is four and a half updates, so it is seen to end on a whole update after
  // that; the upper limit leaves room for one more.
  EXPECT_GT(wait, 0.15f);
  EXPECT_LT(wait, 0.15f + 2.0f / 30.0f);
  const float in = RunUntil(gmItemHelpText::Fade_Steady);
  EXPECT_NEAR(in, 1.0f, 2.0f / 30.0f);
  EXPECT_EQ(item->GetFadeAlpha(), 1.0f);
}

TEST_F(HelpText, WhileTheScreenMovesTheTextFollowsItsFractionAndAChangePauses) {
  item->FadeToNewHelpText("KEY_TWO", "");
  // A quarter of a second leaves the screen still moving in at the speed set in SetUp, so the text
  // is checked partway through.
  screen.Update(0.25f);
  item->Update(0.25f);
  EXPECT_EQ(screen.GetTransitionMode(), feTransition_MoveIn);
  EXPECT_NEAR(item->GetTextColour().a, screen.GetTransitionFraction(), 1e-6f);
  // The same product is cut to a whole number the same way as the band's alpha, so the two can be
  // compared exactly at any fraction.
  EXPECT_EQ(item->GetLowerBandColour() >> 24, static_cast<std::uint32_t>(screen.GetTransitionFraction() * 0.65f * 255.0f));
  EXPECT_EQ(item->GetFadeState(), gmItemHelpText::Fade_Out);
  EXPECT_EQ(item->GetFadeAlpha(), 1.0f) << "the change does not advance";
  // Leaving and moving in again applies the pending text without a fade. Without this a change
  // asked for during a move would still be waiting when the screen came back.
  screen.SetTransition(feTransition_Inactive);
  screen.SetTransition(feTransition_MoveIn);
  EXPECT_EQ(item->GetFadeState(), gmItemHelpText::Fade_Steady) << "moving in again shows the pending text at once";
  EXPECT_EQ(item->GetShownLine1(), "KEY_TWO");
}

TEST_F(HelpText, TwoLinesSwitchedToOneLeaveOnlyTheLowerBand) {
  Activate();
  item->FadeToNewHelpText("KEY_A", "KEY_B");
  RunUntil(gmItemHelpText::Fade_Steady);
  ASSERT_EQ(item->GetShownLine2(), "KEY_B");
  // Calls are recorded from every render, so the list is emptied before each one that is counted.
  device.ClearCalls();
  item->Render();
  ASSERT_EQ(device.CallsNamed("RenderRect").size(), 2u) << "two bands";
  item->FadeToNewHelpText("KEY_C", "");
  RunUntil(gmItemHelpText::Fade_Steady);
  device.ClearCalls();
  item->Render();
  const std::vector<std::string> rects = device.CallsNamed("RenderRect");
  ASSERT_EQ(rects.size(), 1u);
  // Pixels up from the bottom edge: 43 to 67 is the device's 405 to 381 of 448.
  EXPECT_NE(rects[0].find("{0, 381,"), std::string::npos) << rects[0];
  EXPECT_NE(rects[0].find("{512, 405,"), std::string::npos) << rects[0];
  // The alpha byte a5 is 165, which is 0.65 x 255 cut to a whole number.
  EXPECT_NE(rects[0].find("0xa50c0c0c"), std::string::npos) << rects[0] << ": the bar colour at alpha 0.65";
}

TEST_F(HelpText, TheSameTextStillFadesAndMoveInShowsAPendingChangeAtOnce) {
  Activate();
  // The item already shows two empty lines, so this asks for the text it has; the fade starts all
  // the same.
  item->FadeToNewHelpText("", "");
  EXPECT_EQ(item->GetFadeState(), gmItemHelpText::Fade_Out);
  // A second request during the fade-out replaces the first: it is this text that the next move-in
  // shows.
  item->FadeToNewHelpText("KEY_LATER", "");
  screen.SetTransition(feTransition_MoveOut);
  screen.SetTransition(feTransition_Inactive);
  screen.SetTransition(feTransition_MoveIn);
  EXPECT_EQ(item->GetFadeState(), gmItemHelpText::Fade_Steady);
  EXPECT_EQ(item->GetShownLine1(), "KEY_LATER");
}

// ---------------------------------------------------------------------------------------------------------
// The code-built menu and the 50/60 Hz screens.

class CodeMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    gxImmediate::SetDevice(&device);
    device.displayModeInfo.width = 512;
    device.displayModeInfo.height = 448;
    // The list is static and outlives each test, so the modes asked for by the test before must be
    // removed.
    s_modes.clear();
    // The setter is a lambda without captures, which can reach static data but not the fixture's
    // members; that is why s_modes is static.
    gmUIFrontEnd::SetDisplayModeSetter([](int mode, bool) { s_modes.push_back(mode); });
  }
  void TearDown() override {
    // The setter, the device and the two localisation modes are shared by the whole process;
    // putting them back keeps later tests from seeing this test's choices.
    gmUIFrontEnd::SetDisplayModeSetter(nullptr);
    gxImmediate::SetDevice(nullptr);
    utLocalisation::SetPAL60Mode(false);
    utLocalisation::SetHalfFrameRate(false);
  }
  // A screen of the class under the name in a system, with a focus item so that it runs its transitions.
  template <class Screen>
  Screen* Make(const std::string& screenName) {
    auto* screen = new Screen;
    // Adding the screen under its name comes before LoadResources, because gmScreenFrequencySelect
    // builds its menu only under c_screenName.
    system.AddScreen(screenName, screen);
    screen->AddItem("Focus", new gmItemHelpText);
    screen->SetSpeeds(100.0f, 100.0f);
    screen->LoadResources();
    return screen;
  }
  // Passes through both states in order, as a screen can act on each: the frequency test, for one,
  // has its countdown set after MoveIn and asks for its display mode on Active.
  void Show(feScreen* screen) {
    screen->SetTransition(feTransition_MoveIn);
    screen->SetTransition(feTransition_Active);
  }
  int Count(const std::string& sound) { return sounds.Count(sound); }
  // First: the sound system over the driver starts from a fresh platform.
  tsUISoundsHeard sounds{true};
  tsRecordingDevice device;
  // Declared after the sounds and the device, so it is destroyed before them and its screens do
  // not outlive what they use.
  feSystem system{nullptr, nullptr};
  static inline std::vector<int> s_modes;  // the display modes asked of the device
};

TEST_F(CodeMenus, UpOnTheFirstItemAndDownOnTheLastChangeNothing) {
  auto* menu = Make<gmScreenMenu>("Menu");
  menu->AddMenuItem(0, "A");
  menu->AddMenuItem(1, "B");
  menu->AddMenuItem(2, "C");
  menu->SetMenuItemCount(3);
  Show(menu);
  EXPECT_EQ(menu->GetSelected(), 0);
  // y grows upwards: the items stand 35 units apart, from 305 down to 270, and an item's selected
  // position is 3 units lower than its normal one.
  EXPECT_EQ(menu->GetMenuItem(0).normalY, 305.0f);
  EXPECT_EQ(menu->GetMenuItem(1).normalY, 270.0f);
  EXPECT_EQ(menu->GetMenuItem(0).selectedY, 302.0f);
  menu->ProcessInput(feInput_Up, 0);
  EXPECT_EQ(menu->GetSelected(), 0);
  menu->SetItemGreyed(1, true);
  menu->ProcessInput(feInput_Down, 0);
  EXPECT_EQ(menu->GetSelected(), 2) << "greyed items are passed over";
  menu->ProcessInput(feInput_Down, 0);
  EXPECT_EQ(menu->GetSelected(), 2);
  // With no item left to move to, the search returns one past the end: 3 for three items going
  // down and -1 going up. ProcessInput leaves the selection where it is in that case.
  EXPECT_EQ(menu->NextAbleMenuItem(feInput_Down), 3);
  menu->SetItemGreyed(0, true);
  // From item 2 both items above are now greyed, so the search runs off the top.
  EXPECT_EQ(menu->NextAbleMenuItem(feInput_Up), -1);
  // The arrows follow the selected item: their lower edge lies at its selected height and their
  // upper edge 22 units above.
  EXPECT_EQ(menu->GetArrow(0)[0].y, menu->GetMenuItem(2).selectedY);
  EXPECT_EQ(menu->GetArrow(1)[1].y, menu->GetMenuItem(2).selectedY + 22.0f);
}

TEST_F(CodeMenus, ArrowsBesideAnItemAtTheLeftEdgeStillComeBack) {
  auto* menu = Make<gmScreenMenu>("Menu");
  menu->AddMenuItem(0, "A");
  menu->SetMenuItemCount(1);
  Show(menu);
  // No font measures the text: the item sits at the centre, the arrows 10 to 70 units beside it.
  EXPECT_EQ(menu->GetArrow(0)[1].x, 246.0f);
  EXPECT_EQ(menu->GetArrow(1)[0].x, 266.0f);
  menu->Update(1.0f / 30.0f);
  // 246 / 256 is about 0.961, times 30 about 28.83, plus 2 about 30.83: the left arrow goes from
  // 246 to about 215.17 in the first update.
  const float step = 2.0f + 30.0f * (246.0f / 256.0f);
  EXPECT_NEAR(menu->GetArrow(0)[1].x, 246.0f - step, 1e-3f);
  for (int i = 0; i < 40; ++i) {
    menu->Update(1.0f / 30.0f);
    // The arrows may run 40 units past either side of the 512 wide screen, to -40 and 552, before
    // they start again.
    EXPECT_GE(menu->GetArrow(0)[1].x, -40.0f);
    EXPECT_LE(menu->GetArrow(1)[0].x, 552.0f);
  }
  // An item at x 0 (a text as wide as the screen): the step stays finite and the arrows restart.
  menu->SetMenuTextLocalised(0, std::string(1, ' '));
  auto* wide = Make<gmScreenMenu>("Wide");
  wide->SetMenuItemCount(1);
  wide->SetMenuTextLocalised(0, "");
  Show(wide);
  for (int i = 0; i < 10; ++i) {
    wide->Update(1.0f / 30.0f);
    // isfinite rejects both infinity and not-a-number, the two results a division by zero could
    // leave in the position.
    EXPECT_TRUE(std::isfinite(wide->GetArrow(0)[0].x));
    EXPECT_TRUE(std::isfinite(wide->GetArrow(1)[1].x));
  }
}

TEST_F(CodeMenus, TheFrequenciesTimeOutAfter30SecondsToFiftyHertzAndAnyInputRestartsIt) {
  auto* select = Make<gmScreenFrequencySelect>(gmScreenFrequencySelect::c_screenName);
  Show(select);
  ASSERT_EQ(select->GetMenuItemCount(), 3);
  utLocalisation::SetPAL60Mode(true);
  // 29 seconds of updates with no input, one second short of the time-out; feInput_None must not
  // count as an input, or the time would not run down later.
  for (int i = 0; i < 29 * 30; ++i) {
    select->Update(1.0f / 30.0f);
    ASSERT_EQ(select->ProcessInput(feInput_None, 0), nullptr);
  }
  // Up is blocked on the first item, so the selection stays, yet the time goes back to its full 30
  // seconds.
  select->ProcessInput(feInput_Up, 0);
  EXPECT_EQ(Count("UI_Intro_Scroll"), 1) << "a blocked move still plays";
  EXPECT_EQ(select->GetTimeOut(), 30.0f);
  EXPECT_EQ(select->GetSelected(), 0);
  int frames = 0;
  const char* answer = nullptr;
  // The limit of 40 seconds lies beyond the expected 30, so a time-out that does not come fails
  // the assertion below and does not hang.
  while (answer == nullptr && frames < 40 * 30) {
    select->Update(1.0f / 30.0f);
    answer = select->ProcessInput(feInput_None, 0);
    ++frames;
  }
  ASSERT_NE(answer, nullptr);
  // The answer is a percent sign followed by the name of the screen to go to next.
  EXPECT_STREQ(answer, "%Legal");
  EXPECT_NEAR(frames / 30.0f, 30.0f, 2.0f / 30.0f);
  // Exactly one mode was asked of the device, the 50 Hz one, although PAL60 had been switched on
  // before.
  EXPECT_EQ(s_modes, std::vector<int>{utLocalisation::GetGlintorDisplayMode(utLocalisation::BroadcastStandard_PAL)});
}

TEST_F(CodeMenus, SelectChoosesByTheHighlightedItemOnlyOnTheNamedScreen) {
  auto* other = Make<gmScreenFrequencySelect>("Elsewhere");
  Show(other);
  EXPECT_EQ(other->GetMenuItemCount(), 0) << "another name builds no menu";
  EXPECT_EQ(other->ProcessInput(feInput_Select, 0), nullptr);
  auto* select = Make<gmScreenFrequencySelect>(gmScreenFrequencySelect::c_screenName);
  Show(select);
  // Inside a game frame: each choice sends its click to the driver at once, before the display changes.
  gmSoundSystem3::BeginFrame();
  // Taken inside the frame, so the later counts show which calls sent something: Down adds nothing
  // by itself and each Select adds one.
  const std::size_t sent = sounds.FramesSent();
  // From item 0 this highlights item 1, which leads to the legal notice; the Down further below
  // reaches item 2, which leads to the 60 Hz test.
  select->ProcessInput(feInput_Down, 0);
  EXPECT_STREQ(select->ProcessInput(feInput_Select, 0), "%Legal");
  EXPECT_EQ(sounds.FramesSent(), sent + 1);
  select->ProcessInput(feInput_Down, 0);
  EXPECT_STREQ(select->ProcessInput(feInput_Select, 0), "%PAL60HzFreqTest");
  EXPECT_EQ(sounds.FramesSent(), sent + 2);
  gmSoundSystem3::EndFrame();
  EXPECT_EQ(Count("UI_Intro_Select"), 2);
}

TEST_F(CodeMenus, TheTestCountsDownWithoutANegativeNumberAndLeavesAtFiftyHertz) {
  auto* test = Make<gmScreenFrequencyTest>("PAL60HzFreqTest");
  test->SetTransition(feTransition_MoveIn);
  EXPECT_EQ(test->GetCountdown(), 5.0f);
  // Forgets what was asked for during the move-in, so the next check covers the change to Active
  // alone.
  s_modes.clear();
  test->SetTransition(feTransition_Active);
  EXPECT_EQ(s_modes, std::vector<int>{utLocalisation::GetGlintorDisplayMode(utLocalisation::BroadcastStandard_NTSC)})
      << "60 Hz while active";
  int frames = 0;
  const char* answer = nullptr;
  while (answer == nullptr && frames < 10 * 30) {
    test->Update(1.0f / 30.0f);
    // Checked at every update because the last step can take the countdown a little below zero.
    EXPECT_NE(gmScreenFrequencyTest::CountdownText(test->GetCountdown())[0], '-');
    answer = test->ProcessInput(feInput_None, 0);
    ++frames;
  }
  ASSERT_NE(answer, nullptr);
  EXPECT_STREQ(answer, "%PAL_FrequencySelect");
  EXPECT_NEAR(frames / 30.0f, 5.0f, 2.0f / 30.0f);
  // Plain rounding to no decimals would print -0.4 as "-0", so the text has to be held at zero;
  // 4.6 rounds up to "5".
  EXPECT_EQ(gmScreenFrequencyTest::CountdownText(-0.4f), "0");
  EXPECT_EQ(gmScreenFrequencyTest::CountdownText(4.6f), "5");
  test->SetTransition(feTransition_MoveOut);
  test->SetTransition(feTransition_Inactive);
  EXPECT_STREQ(test->ProcessInput(feInput_Cancel, 0), "%PAL_FrequencySelect");
  EXPECT_EQ(Count("UI_Intro_Cancel"), 1);
}

// ---------------------------------------------------------------------------------------------------------
// The UI data tool.

TEST(UIDataTool, TheBinaryFormReadsBackAndItsIncludesNameBinaryFiles) {
  // A system with one screen, its one item and two includes, one naming a text file and one
  // already naming a binary file, so that both cases of the include renaming are covered.
  const std::string text =
      "~UISystem\n{\n\tVersion = 1\n\t~GMScreenBG \"Logo\"\n\t{\n\t\tVersion = 2:1\n\t\t\"Help\" 2 3\n"
      "\t\t~GMItemHelpText \"Help\"\n\t\t{\n\t\t\tVersion = 1:1\n\t\t\t\"visible\"\n\t\t\t\"KEY_A\" \"KEY_B\"\n"
      "\t\t}\n\t}\n}\n~Includes\n{\n\t\"/UI/More.tui\"\n\t\"/UI/Other.bui\"\n}\n";
  std::string binary;
  std::string error;
  ASSERT_TRUE(tlUIData::ConvertTextToBinary(text, binary, error)) << error;
  EXPECT_EQ(binary.compare(0, 4, "PAKL"), 0);
  EXPECT_NE(binary.find("/UI/More.bui"), std::string::npos);
  EXPECT_NE(binary.find("/UI/Other.bui"), std::string::npos);
  // The whole output is searched, so the text extension may not survive anywhere in it.
  EXPECT_EQ(binary.find(".tui"), std::string::npos);
  EXPECT_NE(binary.find("KEY_B"), std::string::npos);
  // The extension is matched without regard to case. A name without a dot has no extension and
  // comes back as it is.
  EXPECT_EQ(tlUIData::BinaryIncludeName("A.TUI"), "A.bui");
  EXPECT_EQ(tlUIData::BinaryIncludeName("tui"), "tui");
}

TEST(UIDataTool, AnUnknownTypeOrACutFileStopsAsTheGameWould) {
  // The text stops after the word Version. Bad input like this ends the process with code 1
  // instead of returning false with a message, so it has to run in a child process.
  EXPECT_EXIT(
      {
        std::string binary;
        std::string error;
        tlUIData::ConvertTextToBinary("~UISystem\n{\n\tVersion", binary, error);
      },
      ::testing::ExitedWithCode(1), "Bad data");
  // The text is well formed here; it fails because no screen is registered for the type Menu.
  EXPECT_EXIT(
      {
        std::string binary;
        std::string error;
        tlUIData::ConvertTextToBinary("~UISystem\n{\n\tVersion = 1\n\t~Menu \"M\"\n\t{\n\t\tVersion = 2\n\t\t\"\" 0 0\n\t}\n}\n",
                                      binary, error);
      },
      ::testing::ExitedWithCode(1), "a type with no screen factory");
}

TEST(UIDataTool, TheIntroTexturesAreQtfFilesOfTheirNames) {
  const std::vector<tlUIData::Texture> textures = tlUIData::IntroTextures();
  std::vector<std::string> paths;
  for (const tlUIData::Texture& texture : textures) {
    paths.push_back(texture.path);
    EXPECT_GT(texture.bytes.size(), 64u);
    EXPECT_EQ(std::string(texture.bytes.begin(), texture.bytes.begin() + 4), "FORM") << texture.path;
  }
  // Every texture name the backdrop uses must be among the tool's paths, compared letter for
  // letter; a name that differs in case would fail here.
  for (const char* name : gmUIIntroBackdropSystem::c_textureNames) {
    EXPECT_NE(std::find(paths.begin(), paths.end(), name), paths.end()) << name;
  }
  EXPECT_NE(std::find(paths.begin(), paths.end(), "ui/arrowdot"), paths.end());
  EXPECT_NE(std::find(paths.begin(), paths.end(), "UserInterface/Textures/Background/screenPos"), paths.end());
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The intro executor over the sample disc's intro data.

class IntroExecutor : public ::testing::Test {
 protected:
  // Builds a small data root from the sample files and the generated textures. This has to be
  // complete before a test calls Startup on the intro, which loads its screens from there.
  void SetUp() override {
    dbDictionaryManager::Startup(true);
    for (const char* name : {"00Common.tmd", "PreGame/00PreGame.tmd", "Intro/00Intro.tdb", "Intro/OnlyForDemo.tui",
                             "Intro/DemoExtras.tui"}) {
      root.Write(std::string("UserInterface/UIData/") + name,
                 ts::SampleDataFile(std::string("userinterface/UIData/") + name));
    }
    // The title's picture and the logos, as the disc has them.
    for (const tlUIData::Texture& texture : tlUIData::IntroTextures()) {
      root.Write(texture.path + ".qtf", std::string(texture.bytes.begin(), texture.bytes.end()));
    }
    // The episode belongs to the whole process and the tests change it, so it is kept here and put
    // back in TearDown.
    episode = gmMetaGame::GetEpisodeData()->GetEpisode();
  }
  void TearDown() override {
    gmMetaGame::GetEpisodeData()->SetEpisode(episode);
    // Static flags that the tests set, directly or through Shutdown; left on, they would change
    // how the next intro starts.
    gmUIIntro::s_gameStarted = false;
    gmUIPreGame::s_RunIntro = false;
    dbDictionaryManager::Shutdown();
    utLocalisation_ResetForTesting();
  }
  // Gives an empty string when no screen is active or the active one has no name. It needs a
  // running UI system, so it may be called only between the intro's Startup and Shutdown.
  std::string ActiveScreen() const {
    const feScreen* screen = gmUISystem::GetInstance()->GetActiveScreen();
    return screen != nullptr && screen->GetName() != nullptr ? *screen->GetName() : "";
  }
  tsTempDataRoot root;
  int episode = 0;
};

TEST_F(IntroExecutor, StartsOnTheControllerCheckWithEpisodeEightMadeZeroAndShutsDownAsStarted) {
  // A value other than 0, so that the change made by Startup can be seen.
  gmMetaGame::GetEpisodeData()->SetEpisode(8);
  gmUIIntro intro;
  EXPECT_EQ(gmUIIntro::GetInstance(), &intro);
  intro.Startup(gmUISystemBase::DataType_Any);
  EXPECT_EQ(gmMetaGame::GetEpisodeData()->GetEpisode(), 0);
  ASSERT_NE(gmUISystem::GetInstance(), nullptr);
  EXPECT_EQ(ActiveScreen(), "ControllerCheck");
  for (const char* screen : {"PAL_FrequencySelect", "PAL60HzFreqTest", "Legal", "StartMenu", "StartOptions",
                             "StartDifficulty", "PelloraLogo", "BrantickLogo", "DorvikSplash", "DemoExtras"}) {
    EXPECT_NE(gmUISystem::GetInstance()->GetSystem()->GetScreen(screen), nullptr) << screen;
  }
  // The type is checked as well as the name: the data must have produced the class that holds the
  // time-out and the frequency choice.
  EXPECT_NE(dynamic_cast<gmScreenFrequencySelect*>(gmUISystem::GetInstance()->GetSystem()->GetScreen("PAL_FrequencySelect")),
            nullptr);
  EXPECT_NE(gmUIIntroBackdropSystem::GetInstance(), nullptr);
  EXPECT_TRUE(fmvSystem::IsStarted());
  // No input manager: no controller, and the message.
  EXPECT_TRUE(intro.Update());
  EXPECT_FALSE(intro.IsControllerConnected());
  EXPECT_EQ(intro.GetPopUpOverlay()->GetMessage(), "KEY_CONTROLLER_MISSING") << "no string table here";
  EXPECT_EQ(intro.GetExecutionState(), gmExecutor::State_Running);
  // On the legal notice the message goes.
  gmUISystem::GetInstance()->GoToScreen("Legal", false);
  // The message goes in the update, not in the change of screen, so one update is needed before it
  // is checked.
  intro.Update();
  EXPECT_EQ(ActiveScreen(), "Legal");
  EXPECT_EQ(intro.GetPopUpOverlay()->GetMessage(), "");
  // The flag is still off while the intro runs; it is Shutdown that sets it.
  EXPECT_FALSE(gmUIIntro::s_gameStarted);
  intro.Shutdown();
  EXPECT_TRUE(gmUIIntro::s_gameStarted);
  EXPECT_EQ(gmUISystem::GetInstance(), nullptr);
  EXPECT_EQ(gmUIIntroBackdropSystem::GetInstance(), nullptr);
  EXPECT_FALSE(fmvSystem::IsStarted());
}

TEST_F(IntroExecutor, AfterAGameTheControllerCheckOpensTheStartMenuAtOnce) {
  gmUIIntro intro;
  intro.Startup(gmUISystemBase::DataType_Any);
  gmUIPreGame::s_RunIntro = true;
  // The check answers every frame, with no button pressed.
  for (int frame = 0; frame < 40 && ActiveScreen() != "StartMenu"; ++frame) intro.Update();
  EXPECT_EQ(ActiveScreen(), "StartMenu");
  intro.Shutdown();
}

TEST_F(IntroExecutor, HasAnEmptySceneLitFromAboveWithItsCameraAtTheOriginUntilShutDown) {
  gmUIIntro intro;
  EXPECT_EQ(intro.GetScene(), nullptr);
  intro.Startup(gmUISystemBase::DataType_Any);
  gxScene* scene = intro.GetScene();
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(intro.GetSceneDisplay(), nullptr);
  ASSERT_NE(intro.GetViewport(), nullptr);
  gxCamera* camera = intro.GetCamera();
  ASSERT_NE(camera, nullptr);
  // The camera is the scene's one node, at its origin, and the display looks through it into the scene.
  EXPECT_EQ(camera->GetParent(), scene);
  EXPECT_EQ(scene->GetFirstChild(), camera);
  EXPECT_EQ(scene->GetNextChild(camera), nullptr);
  // Checked for null first, because the next line reads the position through this pointer.
  ASSERT_NE(camera->GetLocalToParentTransform(), nullptr);
  const mlVector3D at = camera->GetLocalToParentTransform()->GetTranslation();
  EXPECT_EQ(at.x, 0.0f);
  EXPECT_EQ(at.y, 0.0f);
  EXPECT_EQ(at.z, 0.0f);
  EXPECT_EQ(intro.GetSceneDisplay()->GetCamera(), camera);
  EXPECT_EQ(intro.GetSceneDisplay()->GetScene(), scene);
  EXPECT_EQ(intro.GetSceneDisplay()->GetViewport(), intro.GetViewport());
  mlVector3D direction;
  gxColor colour;
  // Both values start at 0, which differs from what is expected, so a call that left them
  // unwritten would fail.
  float ambient = 0.0f;
  float light = 0.0f;
  scene->GetEnvironment()->GetLighting()->GetLightState(direction, colour, ambient, light);
  EXPECT_EQ(direction.x, 0.0f);
  EXPECT_EQ(direction.y, 0.0f);
  // The light points along negative z, which is straight down here.
  EXPECT_EQ(direction.z, -1.0f);
  EXPECT_EQ(colour.a, 1.0f);
  EXPECT_EQ(colour.r, 1.0f);
  EXPECT_EQ(colour.g, 1.0f);
  EXPECT_EQ(colour.b, 1.0f);
  EXPECT_FLOAT_EQ(ambient, 0.65f);
  EXPECT_FLOAT_EQ(light, 0.45f);
  // The scene updates with the intro.
  EXPECT_TRUE(intro.Update());
  // Everything Startup made for the scene is gone again, and the getters return null as they did
  // before it, not pointers to deleted objects.
  intro.Shutdown();
  EXPECT_EQ(intro.GetScene(), nullptr);
  EXPECT_EQ(intro.GetSceneDisplay(), nullptr);
  EXPECT_EQ(intro.GetViewport(), nullptr);
  EXPECT_EQ(intro.GetCamera(), nullptr);
}

TEST_F(IntroExecutor, TheDiscsDifficultyStaysUpAfterMovingInAndItsNormalEndsTheIntro) {
  gmMetaGameHeliantData* heliant = gmMetaGame::GetEpisodeData()->GetHeliantData();
  // Kept because choosing a difficulty can change this shared data; it is put back at the end of
  // the test.
  const unsigned short character = heliant->GetHeliant();
  gmOptions::Startup();
  gmUIIntro intro;
  intro.Startup(gmUISystemBase::DataType_Any);
  feSystem* system = gmUISystem::GetInstance()->GetSystem();
  ASSERT_TRUE(system->GoToScreen("StartDifficulty", false));
  // Its move-in over, the menu waits for a choice: an intro whose screen had no item would end here.
  for (int frame = 0; frame < 60; ++frame) ASSERT_TRUE(intro.Update());
  EXPECT_EQ(ActiveScreen(), "StartDifficulty");
  EXPECT_EQ(system->GetActiveScreen()->GetTransitionMode(), feTransition_Active);
  EXPECT_EQ(intro.GetExecutionState(), gmExecutor::State_Running);
  // Normal clears the episode and ends the intro once the screen has moved out.
  gmMetaGame::GetEpisodeData()->SetEpisode(2);
  // Goes straight to the UI system, since no controller is there to press a button. Select acts on
  // the highlighted item, which is Normal.
  system->ProcessInput(feInput_Select, 0);
  // The intro finishes some updates after the choice, when the move-out is over, so the test keeps
  // updating until the state changes or 60 updates have gone by.
  for (int frame = 0; frame < 60 && intro.GetExecutionState() == gmExecutor::State_Running; ++frame) intro.Update();
  EXPECT_EQ(intro.GetExecutionState(), gmExecutor::State_Finished);
  EXPECT_EQ(gmMetaGame::GetEpisodeData()->GetEpisode(), gmMetaGameEpisodeData::c_noEpisode);
  EXPECT_EQ(gmOptions::GetOptionInt(gmOptions::NameInt_Difficulty), 0);
  intro.Shutdown();
  // c_noHeliant marks the absence of a choice, so that state is restored with ClearData and not by
  // setting the value.
  if (character != gmMetaGameHeliantData::c_noHeliant) {
    heliant->SetHeliant(character);
  } else {
    heliant->ClearData();
  }
  // Stopped last, after the intro that stored the difficulty in the options has shut down.
  gmOptions::Shutdown();
}
