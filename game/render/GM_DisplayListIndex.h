// The display-list slots of a game view, in drawing order. 30 passed where an index is wanted means "keep the
// nodes' own indices".
#pragma once

using gmDisplayListIndex = int;

constexpr gmDisplayListIndex gmDisplayList_CreatureEffects = 4;
constexpr gmDisplayListIndex gmDisplayList_StaticScene = 11;
constexpr gmDisplayListIndex gmDisplayList_StaticSceneWorldSpace = 12;
constexpr gmDisplayListIndex gmDisplayList_TranslucentWithFog = 13;
constexpr gmDisplayListIndex gmDisplayList_Sky = 15;
constexpr gmDisplayListIndex gmDisplayList_Translucent = 21;
constexpr gmDisplayListIndex gmDisplayList_DispatchAll = 28;
constexpr gmDisplayListIndex gmDisplayList_DispatchEffects = 29;
constexpr gmDisplayListIndex gmDisplayList_KeepNodeIndices = 30;
