// Visits the world-placed effect instances.
#pragma once

class gmWorldPlacedEffectInstance;

class gmWorldPlacedEffectInstanceVisitor {
 public:
  virtual ~gmWorldPlacedEffectInstanceVisitor() = default;
  virtual void Visit(gmWorldPlacedEffectInstance* instance) const = 0;
};
