// Creatures that hear sounds, for a test: the creature system's hooks serve the listed hearers one by one
// and record every alert a sound gives them.
#pragma once
#include "sound/game/GM_SoundSystem3.h"

#include <cstddef>
#include <vector>

struct tsSoundAlert {
  void* model;
  mlVector3D position;
  bool flag;
  float loudness;
  float squaredDistance;
};

class tsSoundHearers {
 public:
  // Installs the hooks; the lists start empty.
  tsSoundHearers() {
    hearers().clear();
    alerts().clear();
    gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
    hooks.nextSoundHearer = [](void*& cursor, gmSoundHearer& out) {
      const std::size_t next = reinterpret_cast<std::size_t>(cursor);
      if (next >= hearers().size()) return false;
      out = hearers()[next];
      cursor = reinterpret_cast<void*>(next + 1);
      return true;
    };
    hooks.alertToSound = [](void* model, const mlVector3D& position, bool flag, float loudness, float squaredDistance) {
      alerts().push_back({model, position, flag, loudness, squaredDistance});
    };
  }

  // A creature of a type that hears, with a knowledge model at `model`.
  static gmSoundHearer Hearer(void* model, const mlVector3D& position, float hearingRangeSquared) {
    gmSoundHearer hearer;
    hearer.creature = model;
    hearer.creatureType = 1u << 10;
    hearer.knowledgeModel = model;
    hearer.position = position;
    hearer.hearingRangeSquared = hearingRangeSquared;
    return hearer;
  }

  static std::vector<gmSoundHearer>& hearers() {
    static std::vector<gmSoundHearer> list;
    return list;
  }
  static std::vector<tsSoundAlert>& alerts() {
    static std::vector<tsSoundAlert> list;
    return list;
  }
};
