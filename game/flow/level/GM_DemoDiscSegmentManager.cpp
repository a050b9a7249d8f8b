/*
 * Keeps the values a demo-disc launcher passes on the command line in statics for the length of
 * the run. Startup fills them, the getters hand them to the game, and Shutdown calls sceeDemoEnd
 * and puts the defaults back, so the values count only between those two calls. Until values are
 * taken, both limits stand at c_noTimeLimit and the aspect ratio at 0.
 */
#include "game/flow/level/GM_DemoDiscSegmentManager.h"

#include "platform/ee/EE_DemoDisc.h"

#include <cstdint>

namespace {

// The launcher's aspect ratio that asks for widescreen, and the localisation's code for it.
constexpr std::uint16_t kLauncherWidescreenAspect = 1;
constexpr int kWidescreenAspectRatio = 2;
constexpr int kLauncherArguments = 6;

}  // namespace

const char* const gmDemoDiscSegmentManager::c_dataDirectory = "\\GMD\\";
float gmDemoDiscSegmentManager::s_timeLimitForGamePlay = gmDemoDiscSegmentManager::c_noTimeLimit;
float gmDemoDiscSegmentManager::s_timeLimitForInactivity = gmDemoDiscSegmentManager::c_noTimeLimit;
int gmDemoDiscSegmentManager::s_aspectRatio = 0;
bool gmDemoDiscSegmentManager::s_running = false;

void gmDemoDiscSegmentManager::Startup(int argc, char** argv) {
  std::uint16_t language = 0;
  std::uint16_t aspect = 0;
  std::uint16_t playMode = 0;
  std::uint16_t inactivity = 0;
  std::uint16_t gamePlay = 0;
  const int taken = sceeDemoStart(argc, argv, &language, &aspect, &playMode, &inactivity, &gamePlay);
  // Six arguments are the program name and the five values. With fewer the defaults stay, yet
  // s_running still becomes true. The language and the play mode are read but not kept.
  if (taken != 0 && argc >= kLauncherArguments) {
    s_aspectRatio = aspect == kLauncherWidescreenAspect ? kWidescreenAspectRatio : 0;
    s_timeLimitForGamePlay = static_cast<float>(gamePlay);
    s_timeLimitForInactivity = static_cast<float>(inactivity);
  }
  s_running = true;
}

void gmDemoDiscSegmentManager::Shutdown() {
  sceeDemoEnd();
  // The launcher's values belonged to that run: a later start without them has no limits.
  s_aspectRatio = 0;
  s_timeLimitForGamePlay = c_noTimeLimit;
  s_timeLimitForInactivity = c_noTimeLimit;
  s_running = false;
}

int gmDemoDiscSegmentManager::GetAspectRatio() {
  return s_aspectRatio;
}

float gmDemoDiscSegmentManager::GetTimeLimitForInactivity() {
  return s_timeLimitForInactivity;
}

float gmDemoDiscSegmentManager::GetTimeLimitForGamePlay() {
  return s_timeLimitForGamePlay;
}
