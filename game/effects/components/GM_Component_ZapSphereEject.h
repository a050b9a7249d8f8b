// "Zap Sphere Eject": a zap whose points inside a sphere are pushed out to its surface, so that the arc
// wraps around a body instead of passing through it.
#pragma once
#include "game/effects/components/GM_Component_Zap.h"

class gmComponent_ZapSphereEject : public gmComponent_Zap {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_ZapSphereEject(gmDataDrivenEffectComponentType* type);
  ~gmComponent_ZapSphereEject() override;

 protected:
  void ShapeArc(mlVector3D* points, int count) const override;

 private:
  enum { SphereCentre = Radius + 1, SphereRadius, Render };
};
