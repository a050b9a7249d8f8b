/*
 * Defines the observer hook, null at start, so Apply reports to nobody.
 */
#include "game/render/renderstates/GM_RenderStateBlockChange.h"

void (*gmRenderStateBlockChange::s_observer)(const gmRenderStateBlockChange& change) = nullptr;
