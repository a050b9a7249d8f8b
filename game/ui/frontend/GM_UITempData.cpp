/*
 * Defines the shared statics, so every reader sees the same values.
 */
#include "game/ui/frontend/GM_UITempData.h"

int gmUITempData::m_Slot = gmUITempData::c_noSlot;
int gmUITempData::m_LastWarpGate[gmMetaGameProgressData::c_episodeCount] = {};
