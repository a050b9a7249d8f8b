// A byte of the pad report mapped piecewise-linearly through a calibration (minimum, centre, maximum)
// onto the raw range 0 to 255, centre at 127.
#pragma once
#include "foundation/input/IL_AxisInput.h"

#include <cstdint>

class Playstation2CalibratedAxis : public ilAxisInput {
 public:
  Playstation2CalibratedAxis(const qorString& name, const std::uint8_t* byte);
  ~Playstation2CalibratedAxis() override;
  int RawValue() const override;
  int UncalibratedRawValue() const override { return *m_byte; }
  // min < centre < max, else fatal.
  void Calibrate(int min, int centre, int max) override;
  int RawMinValue() const override { return 0; }
  int RawMaxValue() const override { return 255; }

 private:
  const std::uint8_t* m_byte;
  std::uint8_t m_min = 0;
  std::uint8_t m_centre = 127;
  std::uint8_t m_max = 255;
};
