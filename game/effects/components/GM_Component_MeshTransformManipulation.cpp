/*
 * Places a mesh at an offset from its saved position and gives it a rotation built from three
 * angles in degrees. The slots are read afresh at each update, so the pose follows the parameters
 * without drifting.
 */
#include "game/effects/components/GM_Component_MeshTransformManipulation.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "game/effects/datadriven/GM_DDE_MeshData.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

const gmParameterDescriptionFormal gmComponent_MeshTransformManipulation::s_description[] = {
    {ParameterTime_ConstantOnly, ParameterType_Mesh, "Mesh"},
    {ParameterTime_Component, ParameterType_Vector3D, "Position Offset"},
    {ParameterTime_Component, ParameterType_Float, "Heading (deg)"},
    {ParameterTime_Component, ParameterType_Float, "Pitch (deg)"},
    {ParameterTime_Component, ParameterType_Float, "Bank (deg)"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_MeshTransformManipulation::gmComponent_MeshTransformManipulation(gmDataDrivenEffectComponentType* type)
    : gmComponent_MeshBase(type, m_values, s_description, gmComponent_MeshInstance::Kind_Transform) {}

void gmComponent_MeshTransformManipulation::InitialiseParameters() {
  const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  SetVector3DConstant(1, zero);
  for (int i = 2; i <= 4; ++i) SetFloatConstant(i, 0.0f);
}

mlEulerAngles gmComponent_MeshTransformManipulation::EulerAngles(float heading, float pitch, float bank) {
  constexpr float k = 0.0174533f;
  // With k as radians per degree, a heading of 90 alone gives a third angle of about -1.5708.
  return mlEulerAngles(bank * k, -pitch * k, -heading * k);
}

void gmComponent_MeshTransformManipulation::Apply(gmDDE_MeshData& record, const gmComponent_MeshInstance& instance) {
  record.transformEnabled = true;
  // Another component may have left this flag set on the same record.
  record.faceCamera = false;
  record.position = instance.GetSavedPosition() + gmSlotVector3D(m_values[1]);
  // Unlike the position, the orientation replaces the node's own: the saved one is not combined
  // with it, so three zero angles do not keep the mesh's original turn.
  record.orientation = mlQuaternionFromEulerAngles(EulerAngles(m_values[2].f, m_values[3].f, m_values[4].f));
}
