// A button prompt offered to the player creature by what stands near it (a door, a switch, a gate): its
// priority among the offers, its two buttons (−1 none) and what pressing one does.
#pragma once

class gmMorphonCreature;

class gmMorphonContextMessageBase {
 public:
  virtual ~gmMorphonContextMessageBase() = default;
  virtual int GetMessagePriority() const = 0;
  virtual int GetContextButton(int index) const = 0;
  virtual void ContextButtonPressed(gmMorphonCreature* creature) = 0;
};
