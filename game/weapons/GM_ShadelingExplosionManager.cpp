#include "game/weapons/GM_ShadelingExplosionManager.h"

bool gmShadelingExplosionManager::s_running = false;
