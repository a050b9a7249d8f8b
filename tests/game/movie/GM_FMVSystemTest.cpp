/*
 * Drives gmFMVSystem as the game does, with a pad, a screen fader and movies in a temporary data
 * root. Start picks the broadcast standard and starts the player, Play opens the movie, and each
 * Frame lets the display refresh and the pad be read before the player updates. UntilShown bridges
 * the wait for the first picture. The tests then look at the stream, the fader, the blur switch
 * and the global settings for lent memory, which outlive a test and are put back in TearDown.
 */
#include "files/PK_FilenameParser.h"
#include "foundation/util/UT_Localisation.h"
#include "foundation/util/UT_Localisation_Testing.h"
#include "game/effects/GM_ScreenFader.h"
#include "game/flow/GM_FMVSystem.h"
#include "game/movie/FMV_StreamPS2.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "tests/game/movie/TS_MovieStreams.h"
#include "tests/support/TS_GameCommandPad.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tsMovie::Movie;

class MoviePlayer : public tsMovie::MovieStreams {
 protected:
  void SetUp() override {
    tsMovie::MovieStreams::SetUp();
    // The base fixture has just started the movie library. It is stopped again so that each test
    // begins from Start, which goes through gmFMVSystem.
    fmvSystem::Shutdown();
    fader = std::make_unique<gmScreenFader>();
    pad.Start();
    // The pad's environment holds the data root and serves the heap from its own small region: the movies'
    // blocks come from low memory again.
    lowHeap = std::make_unique<tsMovie::LowHeap>();
  }
  void TearDown() override {
    // A test may have shut the player down itself, and in the death test only the child process
    // started it. The low heap then goes before the pad, whose environment it was laid over, and
    // the lending globals get their usual values back for the next test.
    if (gmFMVSystem::IsInitialised()) gmFMVSystem::Shutdown();
    lowHeap.reset();
    pad.Stop();
    fader.reset();
    g_dmaBufferMemoryToSteal = g_dmaBuffer2MemoryToSteal = 0;
    g_stolenDMABufferMemory = nullptr;
    g_fmvPS2_MaxPSSVideoWidth = 640;
    g_fmvPS2_MaxPSSVideoHeight = 512;
    utLocalisation_ResetForTesting();
    tsMovie::MovieStreams::TearDown();
  }
  // The standard: PAL, or NTSC (the PAL release's 60 Hz mode).
  void Start(bool pal) {
    utLocalisation_ResetForTesting();
    utLocalisation::Startup();
    utLocalisation::SetPAL60Mode(!pal);
    gmFMVSystem::Startup();
  }
  // One game frame: two display refreshes, the pad read, then the player's update.
  void Frame() {
    pad.Frame();
    gmFMVSystem::Update();
  }
  // Finds the button through the pad's own command mapping, so the tests do not depend on the
  // layout. The assignment replaces all other buttons, and the press lasts until Release. The
  // pressures are derived from the buttons and must be refreshed after each change.
  void Hold(int command) {
    pad.pads.pads[0].buttons = testsupport::PadBit(pad.input.GetButtonMappingFromCommand(0, command));
    pad.pads.pads[0].PressuresFromButtons();
  }
  void Release() {
    pad.pads.pads[0].buttons = 0;
    pad.pads.pads[0].PressuresFromButtons();
  }
  // Frames until the first picture is up; false when it never came.
  bool UntilShown(int limit = 200) {
    // The pending flag also clears when there is no movie at all, so the stream is checked as
    // well. A Play that failed gives false here instead of passing as a picture shown.
    for (int i = 0; i < limit && gmFMVSystem::IsStreamPlayPending(); ++i) Frame();
    return !gmFMVSystem::IsStreamPlayPending() && gmFMVSystem::GetStream() != nullptr;
  }

  // Hides the base fixture's Write, because the files must go to the data root held by the pad's
  // environment.
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    pad.environment.Write(name, std::string(bytes.begin(), bytes.end()));
  }

  std::unique_ptr<gmScreenFader> fader;
  testsupport::GameCommandPad pad;
  std::unique_ptr<tsMovie::LowHeap> lowHeap;
};

TEST_F(MoviePlayer, TheBroadcastStandardPicksTheMoviesVariant) {
  Write("FMV/CG/MISC/pCredits.pss", Movie(96, 64, 3, true, 0.1));
  Write("FMV/CG/MISC/nCredits.pss", Movie(96, 64, 3, true, 0.1));
  struct Case {
    bool pal;
    const char* file;
    int broadcast;
  };
  // The player puts p for PAL or n for NTSC before the file's own name and leaves the folders
  // alone, so Credits.pss becomes pCredits.pss or nCredits.pss.
  for (const Case c : {Case{true, "FMV/CG/MISC/pCredits.pss", 1}, Case{false, "FMV/CG/MISC/nCredits.pss", 0}}) {
    SCOPED_TRACE(c.file);
    Start(c.pal);
    EXPECT_EQ(gmFMVSystem::GetBroadcastType(), c.broadcast);
    // The backslash and the doubled slash are deliberate: the name reported below has single
    // forward slashes.
    ASSERT_TRUE(gmFMVSystem::Play(pkFilenameParser(qorString("FMV\\CG//MISC/Credits.pss"))));
    EXPECT_STREQ(gmFMVSystem::GetLastFileName(), c.file);
    ASSERT_NE(gmFMVSystem::GetStream(), nullptr);
    EXPECT_TRUE(gmFMVSystem::IsPlaying()) << "waiting for its first picture counts as playing";
    EXPECT_FLOAT_EQ(fader->GetFadeLevel(), 1.0f) << "black until the first picture";
    fmvStream* first = gmFMVSystem::GetStream();
    // A second Play is refused with false and leaves the running stream in place. It does not
    // reach the movie library, where a second stream would be fatal.
    EXPECT_FALSE(gmFMVSystem::Play(pkFilenameParser(qorString("FMV/CG/MISC/Credits.pss")))) << "one at a time";
    EXPECT_EQ(gmFMVSystem::GetStream(), first);
    gmFMVSystem::Shutdown();
    EXPECT_FALSE(gmFMVSystem::IsPlaying());
    EXPECT_FALSE(gmFMVSystem::Play(pkFilenameParser(qorString("FMV/CG/MISC/Credits.pss")))) << "not started";
    EXPECT_EQ(gmFMVSystem::GetStream(), nullptr);
  }
}

TEST_F(MoviePlayer, ANameOutsideTheDataRootPlaysNothingAndLeavesTheScreenAsItWas) {
  Start(true);
  // Starting from a clear screen shows that a refused name leaves the fader alone, whereas a movie
  // that does start turns it black at once.
  fader->SetFadeLevel(0.0f);
  EXPECT_FALSE(gmFMVSystem::Play(pkFilenameParser(qorString("../../Credits.pss"))));
  EXPECT_EQ(gmFMVSystem::GetStream(), nullptr);
  EXPECT_FALSE(gmFMVSystem::IsPlaying());
  EXPECT_FLOAT_EQ(fader->GetFadeLevel(), 0.0f) << "not left black";
}

TEST_F(MoviePlayer, TheFirstPictureClearsTheFaderAndASkipEndsTheMovieInThatUpdate) {
  for (const int command : {gmFMVSystem::c_skipCommand2, gmFMVSystem::c_skipCommand1}) {
    SCOPED_TRACE(command);
    // Thirty pictures are far more than the few frames run below, so the movie can only have ended
    // through the skip.
    Write("FMV/pSkip.pss", Movie(96, 64, 30, true, 1.0));
    Start(true);
    ASSERT_TRUE(gmFMVSystem::Play(pkFilenameParser(qorString("FMV/Skip.pss"))));
    ASSERT_TRUE(UntilShown());
    EXPECT_FLOAT_EQ(fader->GetFadeLevel(), 0.0f) << "the picture shows";
    EXPECT_TRUE(gmFMVSystem::GetStream()->IsPlaying());
    EXPECT_EQ(gmFMVSystem::GetProperties().width, 96);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(gmFMVSystem::IsPlaying());
    Hold(command);
    Frame();
    EXPECT_EQ(gmFMVSystem::GetStream(), nullptr) << "ended in the update that saw the press";
    EXPECT_FALSE(gmFMVSystem::IsPlaying());
    EXPECT_FLOAT_EQ(fader->GetFadeLevel(), 1.0f);
    EXPECT_FLOAT_EQ(fader->GetFadeTarget(), 0.0f);
    EXPECT_FLOAT_EQ(fader->GetFadeDuration(), 1.0f) << "from black to clear over one second";
    Release();
    Frame();
    gmFMVSystem::Shutdown();
  }
}

TEST_F(MoviePlayer, AMovieLeftAloneEndsAfterItsLastPictureAndStreamsAdvanceOncePerRefreshCount) {
  Write("FMV/pShort.m2v", Movie(96, 64, 4, false));
  Start(true);
  ASSERT_TRUE(gmFMVSystem::Play(pkFilenameParser(qorString("FMV/Short.m2v"))));
  ASSERT_TRUE(UntilShown());
  auto* stream = static_cast<fmvStreamPS2*>(gmFMVSystem::GetStream());
  const int decoded = stream->GetFramesDecoded();
  // Without pad.Frame no display refresh has passed, so the player must not advance the stream.
  // Otherwise a movie would run faster whenever updates outnumber refreshes.
  gmFMVSystem::Update();
  EXPECT_EQ(stream->GetFramesDecoded(), decoded) << "no display refresh since the last update";
  int frames = 0;
  // The stream is asked for anew on each turn, since the player deletes it at the end and the
  // pointer held above is then dead.
  while (gmFMVSystem::GetStream() != nullptr && frames < 20) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(gmFMVSystem::GetStream(), nullptr);
  EXPECT_LE(frames, 6) << "four pictures, then the end";
  EXPECT_FLOAT_EQ(fader->GetFadeTarget(), 0.0f);
}

TEST_F(MoviePlayer, ThePlayModesThatLendMemoryHideTheGameUntilTheMemoryIsBack) {
  struct Case {
    int mode;
    bool lends;
  };
  for (const Case c : {Case{gmFMVSystem::PlayMode_FrameBuffer, true}, Case{gmFMVSystem::PlayMode_Widescreen, true},
                       Case{gmFMVSystem::PlayMode_DisplayRect, false}, Case{gmFMVSystem::PlayMode_None, false}}) {
    SCOPED_TRACE(c.mode);
    Start(true);
    gxRenderSurfaceBlurEffects::g_enableBlurEffects = true;
    gmFMVSystem::SetPlayMode(c.mode);
    EXPECT_FALSE(gxRenderSurfaceBlurEffects::g_enableBlurEffects) << "blur off in every mode";
    EXPECT_EQ(gmFMVSystem::RequestsToHide(), c.lends);
    EXPECT_EQ(g_dmaBufferMemoryToSteal, c.lends ? 983040 : 0);
    EXPECT_EQ(g_fmvPS2_MaxPSSVideoWidth, 640);
    // While memory is lent, the largest .pss picture drops from 512 to 384 lines. The old limit
    // has to be kept and put back later.
    EXPECT_EQ(g_fmvPS2_MaxPSSVideoHeight, c.lends ? 384 : 512);
    if (c.lends) {
      Frame();
      EXPECT_TRUE(gmFMVSystem::RequestsToHide()) << "the loan is still asked for";
      // The device lends at its next list boundary...
      static std::uint8_t lent[64];
      g_dmaBufferMemoryToSteal = g_dmaBuffer2MemoryToSteal = 0;
      g_stolenDMABufferMemory = lent;
      Frame();
      EXPECT_TRUE(gmFMVSystem::RequestsToHide()) << "lent";
      // ...and, asked, gives it back.
      g_stolenDMABufferMemory = nullptr;
      Frame();
      EXPECT_FALSE(gmFMVSystem::RequestsToHide());
      EXPECT_TRUE(gxRenderSurfaceBlurEffects::g_enableBlurEffects) << "blur back";
      EXPECT_EQ(g_fmvPS2_MaxPSSVideoHeight, 512) << "the decoder's largest picture back";
      // A second movie's mode before the first's loan came back saves the size only once.
      gmFMVSystem::SetPlayMode(c.mode);
      gmFMVSystem::SetPlayMode(c.mode);
      g_dmaBufferMemoryToSteal = g_dmaBuffer2MemoryToSteal = 0;
      Frame();
      EXPECT_EQ(g_fmvPS2_MaxPSSVideoHeight, 512);
    } else {
      Frame();
      EXPECT_FALSE(gmFMVSystem::RequestsToHide());
      // Nothing was lent: the effects come back as soon as a movie has ended.
      Write("FMV/pBrief.m2v", Movie(96, 64, 2, false));
      ASSERT_TRUE(gmFMVSystem::Play(pkFilenameParser(qorString("FMV/Brief.m2v"))));
      for (int i = 0; i < 40 && gmFMVSystem::GetStream() != nullptr; ++i) Frame();
      EXPECT_EQ(gmFMVSystem::GetStream(), nullptr);
      EXPECT_TRUE(gxRenderSurfaceBlurEffects::g_enableBlurEffects) << "blur back";
    }
    gmFMVSystem::Shutdown();
  }
}

TEST_F(MoviePlayer, TheRectangleModesDrawThePictureAndTheWidescreenModeCropsA384LinePicture) {
  tsRecordingDevice device;
  Write("FMV/pWide.m2v", Movie(640, 384, 6, false));
  struct Case {
    int mode;
    const char* rect;
  };
  // 12 of the texture's 512 lines are cut at the top and the bottom: rows 12 to 372 are sampled.
  const Case cases[] = {
      {gmFMVSystem::PlayMode_Widescreen,
       "RenderRect({0, 0, 0xffffffff, 0, 0.0234375}, {640, 448, 0xffffffff, 0.625, 0.726562})"},
      {gmFMVSystem::PlayMode_DisplayRect, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Start(true);
    gmFMVSystem::SetPlayMode(c.mode);
    ASSERT_TRUE(gmFMVSystem::Play(pkFilenameParser(qorString("FMV/Wide.m2v"))));
    ASSERT_TRUE(UntilShown());
    // Drops what was recorded while the movie started, so that the counts below belong to this one
    // Render.
    device.ClearCalls();
    gmFMVSystem::Render();
    const std::vector<std::string> rects = device.CallsNamed("RenderRect");
    ASSERT_EQ(rects.size(), 1u);
    if (c.rect != nullptr) {
      EXPECT_EQ(rects[0], c.rect);
    } else {
      const gxDisplayModeInfo info = device.GetDisplayModeInfo(-1);
      char expected[160];
      // Uncut, the 384 lines reach 384 / 512 = 0.75 down the texture.
      std::snprintf(expected, sizeof expected, "RenderRect({0, 0, 0xffffffff, 0, 0}, {%d, %d, 0xffffffff, 0.625, 0.75})",
                    info.width, info.height);
      EXPECT_EQ(rects[0], expected) << "the display rectangle, the picture uncut";
    }
    EXPECT_EQ(device.CallsNamed("SetTexture").size(), 1u);
    gmFMVSystem::Shutdown();
  }
}

using MoviePlayerDeathTest = MoviePlayer;

// SetPlayMode accepts the 7 and the movie starts; the mode is rejected only when Render has to
// choose how to draw.
TEST_F(MoviePlayerDeathTest, AnUnknownPlayModeIsFatalWhenDrawn) {
  Write("FMV/pOdd.m2v", Movie(96, 64, 3, false));
  EXPECT_EXIT(
      {
        Start(true);
        gmFMVSystem::SetPlayMode(7);
        gmFMVSystem::Play(pkFilenameParser(qorString("FMV/Odd.m2v")));
        UntilShown();
        gmFMVSystem::Render();
      },
      ::testing::ExitedWithCode(1), "play mode 7 is none of 0 to 3");
}

}  // namespace
