// What an hiActor records of itself so that actors of the same kind are built quickly: per state, per
// component, the instrument's position in the instrument walk and the controller's index in the actor.
#pragma once
#include <cstdint>
#include <vector>

class hiActor;

struct hiComponent_Template {
  std::uint16_t instrumentIndex = 0;
  std::uint16_t controllerIndex = 0;
};

struct hiState_Template {
  int componentCount = 0;
  std::vector<hiComponent_Template> components;
};

class hiActor_Template {
 public:
  virtual ~hiActor_Template() = default;

  int stateCount = 0;
  std::vector<hiState_Template> states;
  // The actor the template was made from: it must outlive every use of the template.
  hiActor* sourceActor = nullptr;
};
