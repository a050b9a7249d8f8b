// The game's base of UI screens.
// Stand-in: no surface or overlay passes yet.
#pragma once
#include "game/ui/GM_FeScreen.h"

class gmScreen : public feScreen {};
