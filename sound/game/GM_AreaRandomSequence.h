// Random sequences of calls around the listener (kinds 3 and 9): three slots, each playing its call 3 to 5
// times at one place, then waiting a random interval before a new sequence somewhere else.
#pragma once
#include "sound/game/GM_AreaRandomAmbience.h"

class gmAreaRandomSequence : public gmAreaRandomAmbience {
 public:
  static constexpr int kSlotCount = 3;

  struct Slot {
    float timer = 0.0f;
    unsigned int voice = 0;
    int playsLeft = 0;
    mlVector3D position = mlVector3DZero;
  };

  using gmAreaRandomAmbience::gmAreaRandomAmbience;

  void Update(float dt) override;
  void Start() override;
  // Uses the manager's master, not the one passed in.
  void UpdateMasterVolume(float master) override;

  const Slot& GetSlot(int i) const { return m_slots[i]; }

 private:
  void NewSequence(Slot& slot);

  Slot m_slots[kSlotCount];
};
