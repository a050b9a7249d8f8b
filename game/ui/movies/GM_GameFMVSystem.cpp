#include "game/ui/GM_GameFMVSystem.h"

#include "game/flow/GM_Options.h"

float gmFMVSystem::GetVolume() {
  if (!gmOptions::IsStarted()) return 1.0f;
  return gmOptions::GetOptionFloat(gmOptions::NameFloat_EffectsVolume);
}
