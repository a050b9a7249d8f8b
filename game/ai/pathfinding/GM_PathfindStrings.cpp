/*
 * Keeps the spelling of the block names, portal types and sector labels in one place; changing a
 * text here changes what its users write or look for.
 */
#include "game/ai/pathfinding/GM_PathfindStrings.h"

const qorString gmPathfindStrings::c_sectorBlock = "gmPathfindSectors";
const qorString gmPathfindStrings::c_portalBlock = "gmPathfindPortals";
const qorString gmPathfindStrings::c_eventListenerBlock = "gmPathfindEventListeners";
const qorString gmPathfindStrings::c_portalTypeNormal = "Portal";
const qorString gmPathfindStrings::c_portalTypeJump = "JumpPortal";
const qorString gmPathfindStrings::c_portalTypeNonAligned = "Portal_NonAligned";
const qorString gmPathfindStrings::c_str_SectorOne = "SectorOne";
const qorString gmPathfindStrings::c_str_SectorTwo = "SectorTwo";
