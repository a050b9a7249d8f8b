// The display-list slots of a game view, in drawing order. 30 passed where an index is wanted means "keep the
// nodes' own indices".
#pragma once

using gmDisplayListIndex = int;

constexpr gmDisplayListIndex gmDisplayListIndex_CreatureEffects = 4;
constexpr gmDisplayListIndex gmDisplayListIndex_StaticScene = 11;
constexpr gmDisplayListIndex gmDisplayListIndex_StaticSceneWorldSpace = 12;
constexpr gmDisplayListIndex gmDisplayListIndex_TranslucentWithFog = 13;
constexpr gmDisplayListIndex gmDisplayListIndex_Sky = 15;
constexpr gmDisplayListIndex gmDisplayListIndex_Translucent = 21;
constexpr gmDisplayListIndex gmDisplayListIndex_DispatchAll = 28;
constexpr gmDisplayListIndex gmDisplayListIndex_DispatchEffects = 29;
constexpr gmDisplayListIndex gmDisplayListIndex_KeepNodeIndices = 30;
