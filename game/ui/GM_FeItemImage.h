// A UI item that draws one texture stretched over a screen rectangle.
// Stand-in: an item of this class only; it loads and draws nothing yet.
#pragma once
#include "game/ui/GM_FeItem.h"

class feItemImage : public feItem {};
