#include "platform/host/HOST_Display.h"

#include "platform/ee/EE_Clock.h"
#include "platform/ee/EE_DisplayClock.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Process.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/host/HOST_Options.h"
#include "platform/host/HOST_PngWriter.h"
#include "platform/host/HOST_Window.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace platform::host {
namespace {

struct DisplayState {
  bool chosen = false;  // headless or window, decided at the first frame
  bool windowed = false;
  unsigned frames = 0;
  std::uint64_t hostStart = 0;  // host and platform time at the first windowed frame, for pacing
  std::uint64_t platformStart = 0;
  platform::gs::Picture picture;
};
DisplayState g_display;

std::uint64_t DisplayHostNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

bool DisplayExists() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

void DisplayChoose() {
  g_display.chosen = true;
  g_display.windowed = !Headless() && DisplayExists() && Window::Open();
  // Headless, waits measured with the cycle counter end with the same events in every run.
  platform::ee::FollowPlatformTime(!g_display.windowed);
}

// In the window, a refresh waits for the host clock to catch up with platform time.
void DisplayPace() {
  const std::uint64_t host = DisplayHostNanoseconds();
  const std::uint64_t platformTime = platform::ee::PlatformTime();
  if (g_display.hostStart == 0) {
    g_display.hostStart = host;
    g_display.platformStart = platformTime;
    return;
  }
  const std::uint64_t due = g_display.hostStart + (platformTime - g_display.platformStart);
  if (due <= host) return;
  const std::uint64_t wait = due - host;
  timespec pause{static_cast<time_t>(wait / 1000000000u), static_cast<long>(wait % 1000000000u)};
  nanosleep(&pause, nullptr);
}

std::string ScreenshotName(unsigned frame) {
  return "screenshot-" + std::to_string(frame) + ".png";
}

void DisplayRefresh(bool pal) {
  if (!g_display.chosen) DisplayChoose();
  platform::gs::Picture& picture = g_display.picture;
  const unsigned frame = g_display.frames++;
  // Composing the picture costs as much as drawing it: only when a file, a hash or the window takes it.
  if (FrameHash() || ScreenshotWanted(frame) || DumpFramesFolder() != nullptr || g_display.windowed) {
    platform::gs::ComposeDisplay(picture, pal);
  }
  if (FrameHash()) {
    std::printf("frame %u hash %016" PRIx64 "\n", frame, Display::PictureHash(picture));
    std::fflush(stdout);
  }
  if (ScreenshotWanted(frame)) PngWriter::Write(ScreenshotName(frame).c_str(), picture);
  if (const char* folder = DumpFramesFolder()) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06u.png", frame);
    PngWriter::Write((std::string(folder) + name).c_str(), picture);
  }
  if (g_display.windowed) {
    Window::Show(picture);
    DisplayPace();
  }
  if (FrameLimit() != 0 && g_display.frames >= FrameLimit()) {
    Window::Close();
    platform::ee::Exit(0);
  }
}

}  // namespace

void Display::Install() {
  platform::ee::SetRefreshHook(DisplayRefresh);
}

void Display::SetWidescreen(bool widescreen) {
  Window::SetWidescreen(widescreen);
}

void Display::SavePendingScreenshots() {
  bool composed = false;
  for (unsigned frame : ScreenshotFrames()) {
    if (frame < g_display.frames) continue;
    if (!composed) {
      platform::gs::ComposeDisplay(g_display.picture, platform::ee::DisplayIsPal());
      composed = true;
    }
    PngWriter::Write(ScreenshotName(frame).c_str(), g_display.picture);
  }
}

unsigned Display::FramesShown() {
  return g_display.frames;
}

void Display::RunFrames() {
  if (FrameLimit() == 0) return;
  if (!platform::ee::DisplayClockRunning()) platform::ee::StartDisplayClock(false);
  for (;;) platform::ee::Idle();
}

std::uint64_t Display::PictureHash(const platform::gs::Picture& picture) {
  std::uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](std::uint32_t word) {
    for (int i = 0; i < 4; ++i) hash = (hash ^ ((word >> (8 * i)) & 0xFF)) * 1099511628211ull;
  };
  mix(static_cast<std::uint32_t>(picture.width));
  mix(static_cast<std::uint32_t>(picture.height));
  for (std::uint32_t p : picture.pixels) mix(p);
  return hash;
}

}  // namespace platform::host
