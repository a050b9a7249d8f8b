#include "game/weapons/GM_HitLocationManager.h"

bool gmHitLocationManager::s_running = false;
