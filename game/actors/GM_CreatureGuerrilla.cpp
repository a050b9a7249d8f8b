#include "game/actors/GM_CreatureGuerrilla.h"

gmCreatureGuerrilla::gmCreatureGuerrilla(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
