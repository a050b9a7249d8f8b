// A UI item that draws one line of localised text.
// Stand-in: an item of this class only; it draws nothing yet.
#pragma once
#include "game/ui/GM_FeItem.h"

class feItemText : public feItem {};
