/*
 * Derives the movie volume from the options, with 1 as the fallback.
 */
#include "game/ui/movies/GM_GameFMVSystem.h"

#include "game/flow/metagame/GM_Options.h"

float gmFMVSystem::GetVolume() {
  if (!gmOptions::IsStarted()) return 1.0f;
  return gmOptions::GetOptionFloat(gmOptions::NameFloat_EffectsVolume);
}
