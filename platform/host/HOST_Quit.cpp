#include "platform/host/HOST_Quit.h"

#include "platform/host/HOST_Display.h"
#include "platform/host/HOST_Options.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_Script.h"

namespace platform::host {
namespace {

bool g_quitRequested = false;

// Headless without a frame limit the game's frames end the run: after frame 0 without a pad script, after
// the frame past the script's last event with one (so that its last events are seen).
unsigned LastGameFrame() {
  auto* script = dynamic_cast<platform::pad::Script*>(platform::pad::GetSource());
  return script != nullptr ? script->LastFrame() + 1 : 0;
}

}  // namespace

bool QuitRequested() {
  if (g_quitRequested) return true;
  if (FrameLimit() != 0) return Display::FrameLimitReached();
  return Display::IsHeadless() && platform::pad::Frame() > LastGameFrame();
}

void RequestQuit() {
  g_quitRequested = true;
}

void ResetQuit() {
  g_quitRequested = false;
}

}  // namespace platform::host
