// The game's readable names for the values in its configuration files: one table for button flags, one
// for axis ids.
#pragma once
#include "foundation/input/IL_SymbolicMapping.h"

class ilConfigSymbolicMapping {
 public:
  void ButtonSymbol(const qorString& name, unsigned value) { m_buttons.insert(name, value); }
  void AxisSymbol(const qorString& name, unsigned value) { m_axes.insert(name, value); }

  const ilSymbolicMapping& Buttons() const { return m_buttons; }
  const ilSymbolicMapping& Axes() const { return m_axes; }

 private:
  ilSymbolicMapping m_buttons;
  ilSymbolicMapping m_axes;
};
