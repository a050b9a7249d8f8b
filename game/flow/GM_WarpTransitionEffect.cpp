#include "game/flow/GM_WarpTransitionEffect.h"

#include "game/flow/GM_CallRecord.h"

#include <string>

bool gmWarpTransitionEffect::s_started = false;
bool gmWarpTransitionEffect::s_running = false;

void gmWarpTransitionEffect::Startup() {
  gmCallRecord::Note("gmWarpTransitionEffect::Startup");
  s_started = true;
}

void gmWarpTransitionEffect::Start(int arenaBytes) {
  gmCallRecord::Note("gmWarpTransitionEffect::Start " + std::to_string(arenaBytes));
  s_running = s_started;
}

void gmWarpTransitionEffect::Stop() {
  gmCallRecord::Note("gmWarpTransitionEffect::Stop");
  s_running = false;
}

void gmWarpTransitionEffect::Shutdown() {
  gmCallRecord::Note("gmWarpTransitionEffect::Shutdown");
  s_running = false;
  s_started = false;
}
