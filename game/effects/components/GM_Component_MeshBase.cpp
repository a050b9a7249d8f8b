/*
 * Drives a mesh component through its instance, which finds and holds the record that the
 * subclass's Apply then fills. While no record is held, each update tries the lookup again and
 * writes nothing if it fails.
 */
#include "game/effects/components/GM_Component_MeshBase.h"

#include "game/effects/datadriven/GM_DDE_MeshDataSource.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

gmComponent_MeshBase::gmComponent_MeshBase(gmDataDrivenEffectComponentType* type, gmParameterSlot* slots,
                                           const gmParameterDescriptionFormal* formal,
                                           gmComponent_MeshInstance::Kind kind)
    : gmDataDrivenEffectComponent(type, slots, formal), m_kind(kind) {
  // Slot 0 is the "Mesh" row in the subclasses' lists; left null, it makes LookUp hold no record.
  slots[0] = gmPointerSlot(nullptr);
}

void gmComponent_MeshBase::ConstantOnlyParameterChanged() {
  gmDataDrivenEffectComponent::ConstantOnlyParameterChanged();
  m_meshChanged = true;
}

gmDataDrivenEffectComponentInstance* gmComponent_MeshBase::CreateInstance() {
  return new gmComponent_MeshInstance(m_kind, static_cast<gmDDE_MeshDataSource*>(g_DDE_CurrentMeshDataSource));
}

void gmComponent_MeshBase::UpdateComponent(float, float, gmDataDrivenEffectComponentInstance* instance) {
  auto* mesh = static_cast<gmComponent_MeshInstance*>(instance);
  if (mesh->GetRecord() == nullptr || m_meshChanged) {
    // Release must come before LookUp, which overwrites the held record and saved transform that
    // Release needs.
    mesh->Release();
    mesh->LookUp(GetSlot(0).p);
    if (mesh->GetRecord() == nullptr) return;
  }
  Apply(*mesh->GetRecord(), *mesh);
}
