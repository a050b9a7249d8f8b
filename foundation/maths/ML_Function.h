// A curve of one variable sampled into a 257-entry table (engine sound volumes over revolutions), read from
// a curves file: big-endian 16-bit words, version, curve count, then the first curve's point count and its
// (output, input) pairs, each 0 to 255. The table maps the curve onto the owner's x and y ranges.
#pragma once
#include "foundation/support/QOR_String.h"

#include <cstdint>

class pkStream;

class mlFunction {
 public:
  static constexpr int kTableSize = 257;
  static constexpr int kMaxInput = 255;

  // One control point as the curves file stores it: the output value first, then the input value.
  struct Point {
    std::uint16_t output;
    std::uint16_t input;
  };

  // Reads the curve from the named file. A missing file counts as a curve without points and a
  // truncated one as the points it holds completely.
  mlFunction(const qorString& fileName, float xMin, float xMax, float yMin, float yMax);
  // The same from a binary stream that is open at the start of the curves data.
  mlFunction(pkStream& stream, float xMin, float xMax, float yMin, float yMax);
  // From control points already read. An input above 255 is a fatal error; with no points at all the table
  // holds yMin throughout.
  mlFunction(const Point* points, int count, float xMin, float xMax, float yMin, float yMax);

  // The table read at x with linear interpolation; x is held within [xMin, xMax] so that the table is
  // never read outside its ends.
  float Evaluate(float x) const;

  float GetTableEntry(int i) const { return m_table[i]; }

 private:
  struct CurveInputs;

  static void ReadCurve(pkStream& stream, CurveInputs& inputs);
  void BuildTable(const CurveInputs& inputs, float yMin, float yMax);

  float m_origin;
  float m_scale;
  float m_table[kTableSize];
};
