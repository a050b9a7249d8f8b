// The level's significant node names, registered with the scene name registry so that loading keeps them.
#pragma once
#include "foundation/support/QOR_String.h"

#include <vector>

class gmLevelDetails {
 public:
  // In category 0 of the scene name registry.
  void RegisterSignificantNodeNames() const;
  void UnregisterSignificantNodeNames() const;

  std::vector<qorString>& GetSignificantNodeNames() { return m_significantNodeNames; }

 private:
  std::vector<qorString> m_significantNodeNames;
};
