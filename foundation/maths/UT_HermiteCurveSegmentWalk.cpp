/*
 * Holds the powers of t for evenly spaced steps, so that walks over different segments can share
 * them.
 */
#include "foundation/maths/UT_HermiteCurveSegmentWalk.h"

mlVector4D utHermiteCurveSegmentWalk::s_inputVectors[kRows][kRows];
bool utHermiteCurveSegmentWalk::s_inputVectorsBuilt = false;
bool utHermiteCurveSegmentWalk::s_nestingCheck = false;

void utHermiteCurveSegmentWalk::BuildInputVectors() {
  for (int m = 0; m < kRows; ++m) {
    for (int k = 0; k < kRows; ++k) {
      // Rows 0 and 1 hold no steps; their parameters are never read.
      const float t = m > 1 ? static_cast<float>(k) / static_cast<float>(m - 1) : 0.0f;
      // For m = 5 and k = 2, t = 2/4 = 0.5 and the entry is (0.125, 0.25, 0.5, 1).
      s_inputVectors[m][k] = mlVector4D(t * t * t, t * t, t, 1.0f);
    }
  }
  s_inputVectorsBuilt = true;
}
