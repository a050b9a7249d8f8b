// The game's base of UI screens.
// Stand-in: no surface or overlay passes yet.
#pragma once
#include "game/ui/framework/FE_Screen.h"

class gmScreen : public feScreen {};
