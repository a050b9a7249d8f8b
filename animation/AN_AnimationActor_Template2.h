// The layout of a fully set-up actor (prototype, mode, controllers and the data each controller shares), so
// that many like actors are made quickly: records from the prototype, parents by index, controllers built
// in place in one per-actor state block, with no name search.
#pragma once
#include "animation/AN_NodeName.h"

#include <vector>

class anAnimationPrototype;
class anAnimationSource;

class anAnimationActor_Template {
 public:
  virtual ~anAnimationActor_Template() = default;
};

class anAnimationActor_Template2 : public anAnimationActor_Template {
 public:
  // Each controller's state starts on this boundary of the state block.
  static constexpr int kStateAlignment = 16;

  struct Entry {
    anAnimationSource* source;
    int stateSize;  // rounded up to kStateAlignment
    int dataSize;
  };

  anNodeName name;
  anAnimationPrototype* prototype = nullptr;
  bool instanced = false;
  int controllerCount = 0;
  std::vector<Entry> entries;
  int totalStateSize = 0;
  int totalDataSize = 0;
  std::vector<char> data;
  // Index of each record's parent record; -1 for none.
  std::vector<int> parentIndex;
};
