// "Mesh Transform Amin": a mesh of the effect's subject moved by "Position Offset" from where it stood and turned by "Heading (deg)", "Pitch (deg)" and "Bank (deg)".
#pragma once
#include "foundation/maths/ML_EulerAngles.h"
#include "game/effects/components/GM_Component_MeshBase.h"

class gmComponent_MeshTransformManipulation : public gmComponent_MeshBase {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_MeshTransformManipulation(gmDataDrivenEffectComponentType* type);
  void InitialiseParameters() override;
  // (bank, -pitch, -heading), each in degrees turned to radians.
  static mlEulerAngles EulerAngles(float heading, float pitch, float bank);

 protected:
  void Apply(gmDDE_MeshData& record, const gmComponent_MeshInstance& instance) override;

 private:
  gmParameterSlot m_values[5];
};
