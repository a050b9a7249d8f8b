/*
 * Moves a mesh by an offset and flags its record to face the camera. It writes no orientation
 * itself, only the flag.
 */
#include "game/effects/components/GM_Component_MeshTransformCameraFacing.h"

#include "game/effects/datadriven/GM_DDE_MeshData.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"

const gmParameterDescriptionFormal gmComponent_MeshTransformCameraFacing::s_description[] = {
    {ParameterTime_ConstantOnly, ParameterType_Mesh, "Mesh"},
    {ParameterTime_Component, ParameterType_Vector3D, "Position Offset"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_MeshTransformCameraFacing::gmComponent_MeshTransformCameraFacing(gmDataDrivenEffectComponentType* type)
    : gmComponent_MeshBase(type, m_values, s_description, gmComponent_MeshInstance::Kind_CameraFacing) {}

void gmComponent_MeshTransformCameraFacing::InitialiseParameters() {
  const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  SetVector3DConstant(1, zero);
}

void gmComponent_MeshTransformCameraFacing::Apply(gmDDE_MeshData& record, const gmComponent_MeshInstance& instance) {
  record.transformEnabled = true;
  // Adding to the saved position keeps the offset from building up over updates: a saved x of 5
  // and an offset of 2 give 7 each time.
  record.position = instance.GetSavedPosition() + gmSlotVector3D(m_values[1]);
  record.faceCamera = true;
}
