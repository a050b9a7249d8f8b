// One named button of a peripheral. The configuration gives it a bit flag; while it is down, the
// peripheral's update sets that bit in its button masks.
#pragma once
#include "foundation/input/IL_NamedObject.h"

class ilButtonInput : public ilNamedObject {
 public:
  explicit ilButtonInput(const qorString& name);
  virtual ~ilButtonInput();
  virtual bool IsDown() const = 0;

  unsigned Flag() const { return m_flag; }
  void SetFlag(unsigned flag) { m_flag = flag; }

 private:
  unsigned m_flag = 0;  // 0: not mapped
};
