// "Mesh Transform Camera Facing": a mesh of the effect's subject moved by "Position Offset" from where it stood and turned to face view 0's camera.
#pragma once
#include "game/effects/components/GM_Component_MeshBase.h"

class gmComponent_MeshTransformCameraFacing : public gmComponent_MeshBase {
 public:
  static const gmParameterDescriptionFormal s_description[];

  explicit gmComponent_MeshTransformCameraFacing(gmDataDrivenEffectComponentType* type);
  void InitialiseParameters() override;

 protected:
  void Apply(gmDDE_MeshData& record, const gmComponent_MeshInstance& instance) override;

 private:
  gmParameterSlot m_values[2];
};
