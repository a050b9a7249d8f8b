// One named axis of a peripheral: a raw reading scaled linearly to a value. Its configured id also serves
// as a button flag, set while the value is above 0.1.
#pragma once
#include "foundation/input/IL_NamedObject.h"

class ilAxisInput : public ilNamedObject {
 public:
  explicit ilAxisInput(const qorString& name);
  virtual ~ilAxisInput();

  // offset + scale × RawValue()
  virtual float Value();
  virtual int RawValue() const = 0;
  virtual int UncalibratedRawValue() const;
  virtual void Calibrate(int min, int centre, int max);
  virtual int RawMinValue() const = 0;
  virtual int RawMaxValue() const = 0;

  // Maps the raw range linearly onto [min, max].
  void SetRange(float min, float max);

  unsigned Flag() const { return m_flag; }
  void SetFlag(unsigned flag) { m_flag = flag; }
  float Offset() const { return m_offset; }
  float Scale() const { return m_scale; }

 protected:
  unsigned m_flag = 0;  // the configured axis id; 0: not mapped
  float m_offset = 0.0f;
  float m_scale = 1.0f;
  unsigned m_flags = 0;  // bit 0 set by some concrete axes; nothing here reads it
};
