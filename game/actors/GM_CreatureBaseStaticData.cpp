/*
 * Allocates a zeroed table of 67 ids (23 + 2 * 22), freed with its owner.
 */
#include "game/actors/GM_CreatureBaseStaticData.h"

gmCreatureBaseStaticData::gmCreatureBaseStaticData() : m_sounds(std::make_unique<std::int32_t[]>(c_soundCount)) {}

gmCreatureBaseStaticData::~gmCreatureBaseStaticData() = default;
