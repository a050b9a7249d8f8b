#include "game/world/GM_PickupSidekickJuice.h"
