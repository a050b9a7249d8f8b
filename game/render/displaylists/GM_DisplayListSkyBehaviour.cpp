/*
 * Sets the sky's depth write after the base hooks, because the base PreRender and PostRender may
 * set it themselves.
 */
#include "game/render/displaylists/GM_DisplayListSkyBehaviour.h"

bool (*gmDisplayListSkyBehaviour::s_skyDepthWrite)() = nullptr;

void gmDisplayListSkyBehaviour::PreRender() {
  gmDisplayListContextSwitcher::PreRender();
  SetDepthWrite(s_skyDepthWrite && s_skyDepthWrite());
}

void gmDisplayListSkyBehaviour::PostRender() {
  gmDisplayListContextSwitcher::PostRender();
  SetDepthWrite(false);
}
