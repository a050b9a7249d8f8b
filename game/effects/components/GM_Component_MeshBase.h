// What the four mesh components share: a "Mesh" constant naming a mesh of the effect's subject, an instance
// that holds that mesh's record in the placement's mesh data source, and an update that takes the record on
// the first update (again at every update once a constant-only parameter changed) and writes the class's
// fields into it. They draw nothing themselves.
#pragma once
#include "game/effects/components/GM_Component_MeshInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"

class gmComponent_MeshBase : public gmDataDrivenEffectComponent {
 public:
  gmComponent_MeshBase(gmDataDrivenEffectComponentType* type, gmParameterSlot* slots,
                       const gmParameterDescriptionFormal* formal, gmComponent_MeshInstance::Kind kind);

  void ConstantOnlyParameterChanged() override;
  bool DoUpdate() override { return true; }
  void UpdateComponent(float frameTime, float localTime, gmDataDrivenEffectComponentInstance* instance) override;
  void RenderComponent(float, gmDataDrivenEffectComponentInstance*, gmEffectSceneNode*) override {}
  gmDataDrivenEffectComponentInstance* CreateInstance() override;

  bool GetMeshChanged() const { return m_meshChanged; }

 protected:
  // Writes the class's fields into the record; `instance` holds it.
  virtual void Apply(gmDDE_MeshData& record, const gmComponent_MeshInstance& instance) = 0;

 private:
  gmComponent_MeshInstance::Kind m_kind;
  bool m_meshChanged = false;
};
