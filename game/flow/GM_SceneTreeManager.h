// The scene-tree manager lives with the game's rendering; the level's code reaches it by this name too.
#pragma once
#include "game/render/GM_SceneTreeManager.h"
