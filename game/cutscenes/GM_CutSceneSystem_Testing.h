// Test entry points of the cut-scene system: the states its callers react to, without scripts or movies.
#pragma once
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/cutscenes/GM_HQCommLink.h"

#include <string>

struct gmCutSceneSystemTesting {
  // An instance without a playlist when there is none yet; Shutdown deletes it.
  static void EnsureInstance();
  // A movie queued (or none): IsFMVPlaying and IsCutSceneActive answer true while one is.
  static void SetMoviePending(bool pending) {
    EnsureInstance();
    gmCutSceneSystem::TriggerCinema(pending ? "movie.pss" : "", pending ? gmCutSceneSystem::Type_Movie : gmCutSceneSystem::Type_None,
                                    pending ? 1.0f : 0.0f);
  }
  // An HQ message the pause menu may replay (or none).
  static void SetHQCommWaiting(bool waiting) {
    EnsureInstance();
    SetActiveHQComm(waiting ? &WaitingLink() : nullptr);
  }
  // The link SetHQCommWaiting makes active.
  static gmHQCommLink& WaitingLink() {
    static gmHQCommLink link(nullptr);
    return link;
  }
  // The queued cinema: its name, type and delay.
  static std::string PendingName();
  static int PendingType();
  static float PendingDelay();
  static void SetActiveHQComm(gmHQCommLink* link);
};
