// Makes one kind of companion ability inside a buffer its caller owns.
#pragma once
#include <cstdint>

class gmGizmiteAbility;
class gmMorphonActor;

class gmGizmiteCreatorBase {
 public:
  virtual ~gmGizmiteCreatorBase() = default;
  // The ability built for `actor` in `buffer` (which must hold AbilitySize() bytes, aligned for any object),
  // not yet initialised; null for a null buffer.
  virtual gmGizmiteAbility* Create(gmMorphonActor* actor, void* buffer, unsigned int size) const = 0;
  virtual unsigned int AbilitySize() const = 0;
};
