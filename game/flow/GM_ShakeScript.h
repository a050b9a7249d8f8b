// A view's camera shake: game code adds shakes (an amplitude and a preset) and the view's camera moves by
// their dying oscillation.
// Stand-in: one per view; AddShake only records its calls (gmCallRecord), the camera does not shake yet.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

struct gmCameraShakeParameters;

class gmShakeScript {
 public:
  // The shake script of a view (0 or 1); null for any other view.
  static gmShakeScript* GetViewShakeScript(int view);

  void AddShake(const mlVector3D& amplitude, const gmCameraShakeParameters& parameters);

 private:
  explicit gmShakeScript(int view) : m_view(view) {}
  int m_view;
};
