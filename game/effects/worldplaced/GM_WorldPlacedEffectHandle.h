// What a placement node knows of its effect: the archive's handle.
#pragma once

class gmDataDrivenEffectHandle;

class gmWorldPlacedEffectHandle {
 public:
  virtual ~gmWorldPlacedEffectHandle() = default;
  virtual const gmDataDrivenEffectHandle* GetDDEffect() const = 0;
};
