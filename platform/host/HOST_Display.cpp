#include "platform/host/HOST_Display.h"

#include "platform/ee/EE_Clock.h"
#include "platform/ee/EE_DisplayClock.h"
#include "platform/ee/EE_Poll.h"
#include "platform/gs/GS_BandWorkers.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/host/HOST_Audio.h"
#include "platform/host/HOST_Options.h"
#include "platform/host/HOST_PngWriter.h"
#include "platform/host/HOST_Quit.h"
#include "platform/host/HOST_Testing.h"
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
  bool ended = false;  // a quit was seen: no later refresh is shown
  unsigned frames = 0;
  long gameStart = -1;          // the host frame of the game's first frame; -1 before it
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

std::string GameScreenshotName(unsigned frame) {
  return "game-screenshot-" + std::to_string(frame) + ".png";
}

// The "--game-screenshot" frame that host frame `frame` is, when the game has started and asked for it.
bool GameScreenshotAt(unsigned frame, unsigned& gameFrame) {
  if (g_display.gameStart < 0 || frame < static_cast<unsigned>(g_display.gameStart)) return false;
  gameFrame = frame - static_cast<unsigned>(g_display.gameStart);
  return GameScreenshotWanted(gameFrame);
}

// The run's end: the window closes and the audio file stops here.
void DisplayEnd() {
  g_display.ended = true;
  // The end holds: a game that starts during its own shutdown (the limit came while it loaded) must not make
  // the run wait for its screenshots, since no refresh is counted or shown from here on.
  RequestQuit();
  for (unsigned frame : GameScreenshotFrames()) {
    if (g_display.gameStart >= 0 && g_display.gameStart + static_cast<long>(frame) < static_cast<long>(g_display.frames))
      continue;
    std::fprintf(stderr, "%s was not written: the run ended at refresh %u, before game frame %u\n",
                 GameScreenshotName(frame).c_str(), g_display.frames, frame);
  }
  EndAudioOutput(platform::ee::PlatformTime());
  Window::Close();
}

void DisplayRefresh(bool pal) {
  if (!g_display.chosen) DisplayChoose();
  if (g_display.ended) return;
  if (QuitRequested()) {
    DisplayEnd();
    return;
  }
  platform::gs::Picture& picture = g_display.picture;
  const unsigned frame = g_display.frames++;
  if (frame == 0) StartAudioOutput(platform::ee::PlatformTime());
  unsigned gameFrame = 0;
  const bool gameScreenshot = GameScreenshotAt(frame, gameFrame);
  // Composing the picture costs as much as drawing it: only when a file, a hash or the window takes it.
  if (FrameHash() || ScreenshotWanted(frame) || gameScreenshot || DumpFramesFolder() != nullptr || g_display.windowed) {
    platform::gs::ComposeDisplay(picture, pal);
  }
  if (FrameHash()) {
    std::printf("frame %u hash %016" PRIx64 "\n", frame, Display::PictureHash(picture));
    std::fflush(stdout);
  }
  if (ScreenshotWanted(frame)) PngWriter::Write(ScreenshotName(frame).c_str(), picture);
  if (gameScreenshot) PngWriter::Write(GameScreenshotName(gameFrame).c_str(), picture);
  if (const char* folder = DumpFramesFolder()) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06u.png", frame);
    PngWriter::Write((std::string(folder) + name).c_str(), picture);
  }
  if (g_display.windowed) {
    Window::Show(picture);
    DisplayPace();
  }
  // The last frame asked for has been shown: the window goes with it.
  if (Display::FrameLimitReached()) Window::Close();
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
  const auto save = [&composed](const std::string& name) {
    if (!composed) {
      platform::gs::ComposeDisplay(g_display.picture, platform::ee::DisplayIsPal());
      composed = true;
    }
    PngWriter::Write(name.c_str(), g_display.picture);
  };
  for (unsigned frame : ScreenshotFrames()) {
    if (frame >= g_display.frames) save(ScreenshotName(frame));
  }
  // Before the game's first frame none of its frames was shown.
  for (unsigned frame : GameScreenshotFrames()) {
    const long shownAt = g_display.gameStart + static_cast<long>(frame);
    if (g_display.gameStart < 0 || shownAt >= static_cast<long>(g_display.frames)) save(GameScreenshotName(frame));
  }
}

unsigned Display::FramesShown() {
  return g_display.frames;
}

void Display::MarkGameStart() {
  if (g_display.gameStart >= 0 || g_display.ended) return;
  g_display.gameStart = static_cast<long>(g_display.frames);
  if (IsHeadless()) {
    std::printf("first game frame at refresh %ld\n", g_display.gameStart);
    std::fflush(stdout);
  }
}

bool Display::GameScreenshotPending() {
  if (g_display.gameStart < 0) return false;
  for (unsigned frame : GameScreenshotFrames()) {
    if (g_display.gameStart + static_cast<long>(frame) >= static_cast<long>(g_display.frames)) return true;
  }
  return false;
}

bool Display::FrameLimitReached() {
  return FrameLimit() != 0 && g_display.frames >= FrameLimit() && !GameScreenshotPending();
}

long Display::GameStartFrame() {
  return g_display.gameStart;
}

bool Display::IsHeadless() {
  if (g_display.chosen) return !g_display.windowed;
  return Headless() || !DisplayExists();
}

void ResetDisplay() {
  g_display = DisplayState{};
}

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull, kPrime4 = 0x85EBCA77C2B2AE63ull;
// The picture's pixels are hashed in this many bands, side by side on the drawing threads, while they are in the
// caches of the threads that composed them; the bands' hashes are then taken in order.
constexpr int kHashBands = 16;

constexpr std::uint64_t Rotate(std::uint64_t value, int bits) {
  return value << bits | value >> (64 - bits);
}
constexpr std::uint64_t Take(std::uint64_t lane, std::uint64_t word) {
  return Rotate(lane + word * kPrime2, 31) * kPrime1;
}

// The hash of `count` pixels. Four lanes take them two at a time, each word multiplied and rotated into its lane, so
// that the lanes' multiplications overlap: a byte at a time, one chain of multiplications cost as much as drawing
// the picture.
std::uint64_t HashPixels(const std::uint32_t* pixels, std::size_t count) {
  std::uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    for (int lane = 0; lane < 4; ++lane) {
      const std::uint64_t word = pixels[i + 2 * lane] | std::uint64_t{pixels[i + 2 * lane + 1]} << 32;
      lanes[lane] = Take(lanes[lane], word);
    }
  }
  std::uint64_t hash = Rotate(lanes[0], 1) + Rotate(lanes[1], 7) + Rotate(lanes[2], 12) + Rotate(lanes[3], 18);
  for (std::uint64_t lane : lanes) hash = (hash ^ Take(0, lane)) * kPrime1 + kPrime4;
  // The pixels past the last eight.
  for (; i < count; ++i) hash = Rotate(hash ^ pixels[i] * kPrime1, 23) * kPrime2 + kPrime3;
  return hash;
}

struct HashBands {
  const std::uint32_t* pixels;
  std::size_t count;
  std::uint64_t hashes[kHashBands];
  std::size_t First(int band) const { return count * static_cast<std::size_t>(band) / kHashBands; }
};

}  // namespace

std::uint64_t Display::PictureHash(const platform::gs::Picture& picture) {
  HashBands bands{picture.pixels.data(), picture.pixels.size(), {}};
  platform::gs::GS_BandWorkers::Instance().Run(
      kHashBands,
      [](void* context, int band) {
        HashBands& b = *static_cast<HashBands*>(context);
        b.hashes[band] = HashPixels(b.pixels + b.First(band), b.First(band + 1) - b.First(band));
      },
      &bands);
  // The bands in order, then the picture's size.
  std::uint64_t hash = kPrime4;
  for (std::uint64_t band : bands.hashes) hash = Rotate(hash ^ Take(0, band), 27) * kPrime1 + kPrime4;
  hash ^= static_cast<std::uint32_t>(picture.width) | std::uint64_t{static_cast<std::uint32_t>(picture.height)} << 32;
  hash = Rotate(hash, 27) * kPrime1 + kPrime4;
  hash ^= hash >> 33;
  hash *= kPrime2;
  hash ^= hash >> 29;
  hash *= kPrime3;
  hash ^= hash >> 32;
  return hash;
}

}  // namespace platform::host
