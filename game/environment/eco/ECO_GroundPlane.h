// The ground under one tree, packed in 16 bits: x and y slope codes (6 bits each) and the secondary layout
// planted around the tree (4 bits).
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class pkSerialiser;

// A 6-bit slope code as a float: (code - 31 - 0.5) / 31, about -1.016 to +1.016; no code gives 0.
float ecoDecompressFloat6(int code);

class ecoGroundPlane {
 public:
  ecoGroundPlane() = default;
  explicit ecoGroundPlane(std::uint16_t value) : m_value(value) {}

  void Serialise(pkSerialiser& s);

  int GetXCode() const { return m_value & 0x3F; }
  int GetYCode() const { return (m_value >> 6) & 0x3F; }
  int GetLayoutIndex() const { return (m_value >> 12) & 0xF; }
  std::uint16_t GetValue() const { return m_value; }
  // (-d(cx), -d(cy), the rest of a unit vector); z is 0 where the codes would reach past the unit circle.
  mlVector3D GetNormal() const;
  // The rise of the ground per unit of x and of y.
  mlVector2D GetGradients() const;

 private:
  std::uint16_t m_value = 0;
};
