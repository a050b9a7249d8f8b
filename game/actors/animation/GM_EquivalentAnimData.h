// A group of equivalent animations: one animation index per animation set. Callers use the first index.
#pragma once
#include <vector>

struct gmEquivalentAnimData {
  int count = 0;
  std::vector<int> indexes;
};
