/*
 * Keeps a flag for whether the bar is showing and notes its start-up, with the section, and
 * shutdown.
 */
#include "game/flow/GM_LoadingBar.h"

#include "game/flow/GM_CallRecord.h"

#include <string>

bool gmLoadingBar::s_showing = false;

void gmLoadingBar::Startup(int section) {
  gmCallRecord::Note("gmLoadingBar::Startup " + std::to_string(section));
  s_showing = true;
}

void gmLoadingBar::Shutdown(bool) {
  gmCallRecord::Note("gmLoadingBar::Shutdown");
  s_showing = false;
}
