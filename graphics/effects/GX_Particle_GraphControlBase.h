// Scalar curves over a particle's life. The contexts upload only the four coefficients for the
// microprogram; the formulas here are the curves' meaning on the EE side.
#pragma once
#include "foundation/maths/ML_Vector4D.h"

class gxxParticle_GraphControlBase {
 public:
  gxxParticle_GraphControlBase() : m_coefficients(0.0f, 0.0f, 0.0f, 0.0f) {}
  gxxParticle_GraphControlBase(float a, float b, float c, float d) : m_coefficients(a, b, c, d) {}
  virtual ~gxxParticle_GraphControlBase() = default;

  // 0 for the base curve.
  virtual float GraphFormula(float t) const;

  // (a, b, c, d).
  mlVector4D& Coefficients() { return m_coefficients; }
  const mlVector4D& Coefficients() const { return m_coefficients; }
  // The order the microprogram reads: (c, d, a, b).
  mlVector4D UploadOrder() const {
    return mlVector4D(m_coefficients.z, m_coefficients.w, m_coefficients.x, m_coefficients.y);
  }
  const char* GetName() const { return ""; }

 private:
  mlVector4D m_coefficients;
};
