// The front end's sound frame flush: a click started inside the current sound frame goes to the driver at once,
// and the frame stays open for the rest of the game's frame.
#include "game/ui/ingame/GM_ScreenInGPause.h"
#include "game/ui/frontend/GM_UIFrontEnd.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "tests/sound/TS_SoundDataWriter.h"
#include "tests/sound/TS_SoundGame.h"

#include <gtest/gtest.h>

namespace {

class FrontEndSoundFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Start(tsSoundListFile({}));
    game.Frame();
  }
  tsSoundGame game;
};

// The front end's flush and the pause menu's, which its move-in and its resume use.
TEST_F(FrontEndSoundFrame, FlushSendsTheOpenFrameAndOpensAnother) {
  for (void (*flush)() : {&gmUIFrontEnd::FlushSoundFrame, &gmScreenInGPause::FlushAudioFrame}) {
    gmSoundSystem3::BeginFrame();
    const std::size_t before = game.driver.packets.size();
    flush();
    EXPECT_EQ(game.driver.packets.size(), before + 1) << "the frame so far went to the driver";
    EXPECT_TRUE(gmSoundSystem3::GetAudioDevice()->IsInFrame()) << "a new frame is open";
    gmSoundSystem3::EndFrame();
    EXPECT_FALSE(gmSoundSystem3::GetAudioDevice()->IsInFrame()) << "the game's frame closes it as usual";
  }
}

// Outside a frame, or while the library is switched off, there is nothing to flush and no frame is left open.
TEST_F(FrontEndSoundFrame, FlushLeavesAClosedFrameOrASwitchedOffLibraryAlone) {
  const std::size_t before = game.driver.packets.size();
  gmUIFrontEnd::FlushSoundFrame();
  EXPECT_FALSE(gmSoundSystem3::GetAudioDevice()->IsInFrame());
  EXPECT_EQ(game.driver.packets.size(), before);

  // Switched off from inside a frame's update, as the sound zones do it: the next frame makes no library calls.
  gmSoundSystem3::BeginFrame();
  gmSoundSystem3::Instance()->Update(1.0f / 60.0f);
  gmSoundSystem3::Instance()->DisableWarblix(2);
  gmSoundSystem3::EndFrame();
  const std::size_t off = game.driver.packets.size();
  gmSoundSystem3::BeginFrame();
  ASSERT_FALSE(gmSoundSystem3::IsWarblixEnabled());
  gmUIFrontEnd::FlushSoundFrame();
  gmSoundSystem3::EndFrame();
  EXPECT_EQ(game.driver.packets.size(), off) << "no library calls while it is off";
  // Its frames over, the library comes back on, and the sound system shuts down through it.
  for (int frame = 0; frame < 3; ++frame) game.Frame();
  gmSoundSystem3::BeginFrame();
  EXPECT_TRUE(gmSoundSystem3::IsWarblixEnabled());
  gmSoundSystem3::EndFrame();
}

}  // namespace
