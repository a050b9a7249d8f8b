// Whether a row of the scheduled-object table is made in the level being started.
#pragma once

class gmEffectsObjectCreationRule {
 public:
  gmEffectsObjectCreationRule() = default;
  virtual ~gmEffectsObjectCreationRule() = default;
  // True when the row is to be made in the current level.
  virtual bool operator()() const = 0;
  virtual gmEffectsObjectCreationRule* Clone() const = 0;

 protected:
  gmEffectsObjectCreationRule(const gmEffectsObjectCreationRule&) = default;
  gmEffectsObjectCreationRule& operator=(const gmEffectsObjectCreationRule&) = default;
};
