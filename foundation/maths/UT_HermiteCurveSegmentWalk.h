// The shared tables for walking Hermite segments: for every step count up to 39 the powers (t^3, t^2, t, 1)
// of its evenly spaced parameters, built on first use, and the flag that marks a walk in progress.
#pragma once
#include "foundation/maths/ML_Vector4D.h"

class utHermiteCurveSegmentWalk {
 public:
  static constexpr int kRows = 40;

  // Fills s_inputVectors (entry k of row m: t = k/(m - 1)) and sets s_inputVectorsBuilt.
  static void BuildInputVectors();

  static mlVector4D s_inputVectors[kRows][kRows];
  static bool s_inputVectorsBuilt;
  // Set while a walk is using the table.
  static bool s_nestingCheck;
};
