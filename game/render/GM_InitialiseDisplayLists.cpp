/*
 * Takes a model's root and changes nothing on it or below.
 */
#include "game/render/GM_InitialiseDisplayLists.h"

void gmInitialiseDisplayLists(gxSceneNode&, int, bool) {}
