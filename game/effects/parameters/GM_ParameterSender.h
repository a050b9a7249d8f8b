// The actual side of effect parameters: fills the caller's block of value slots with the defaults of the
// effect's actual list, vectors pointing at stores the sender owns.
#pragma once
#include "game/effects/parameters/GM_ParameterTypes.h"

class gmParameterSender {
 public:
  // `slots` may be null when the list is empty.
  gmParameterSender(const gmParameterDescription* actual, gmParameterSlot* slots);
  virtual ~gmParameterSender();
  gmParameterSender(const gmParameterSender&) = delete;
  gmParameterSender& operator=(const gmParameterSender&) = delete;

 private:
  struct alignas(16) Store {
    float v[4];
  };
  Store* m_stores = nullptr;
};
