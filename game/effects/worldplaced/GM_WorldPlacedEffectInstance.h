// One place where a placement node stands in the world (the node under one instance path): its effect
// instance with the position and orientation it is given each visible frame, and the mesh data records that
// the effect's mesh components write, one per mesh of the effect's mesh list.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DDE_MeshData.h"
#include "game/effects/datadriven/GM_DDE_MeshDataSource.h"
#include "game/effects/parameters/GM_ParameterTypes.h"

class gmDataDrivenEffectInstance;
class gmWorldPlacedEffectNode;
struct gmDDE_MeshData;

class gmWorldPlacedEffectInstance : public gmDDE_MeshDataSource {
 public:
  explicit gmWorldPlacedEffectInstance(gmWorldPlacedEffectNode* owner) : m_owner(owner) {}
  ~gmWorldPlacedEffectInstance() override;
  gmWorldPlacedEffectInstance(const gmWorldPlacedEffectInstance&) = delete;
  gmWorldPlacedEffectInstance& operator=(const gmWorldPlacedEffectInstance&) = delete;

  // Creates the effect instance with this instance as the current mesh data source, and the mesh records.
  void CreateDDEffectInstance();
  void StartEffect();
  // Applies the mesh records to the meshes for the draws of this frame.
  void InstancePostCull();
  gmDDE_MeshData* GetMeshData(gmDDE_MeshProxy* proxy) override;

  // The effect instance's "Position" and "Orientation" (null before the instance exists).
  mlVector3D* GetPosition() const { return static_cast<mlVector3D*>(m_block[0].p); }
  mlQuaternion* GetOrientation() const { return static_cast<mlQuaternion*>(m_block[1].p); }
  gmWorldPlacedEffectNode* GetOwner() const { return m_owner; }
  gmDataDrivenEffectInstance* GetEffectInstance() const { return m_effectInstance; }
  int GetMeshDataCount() const { return m_meshDataCount; }
  gmDDE_MeshData* GetMeshDataEntry(int i) const { return m_meshData + i; }

 private:
  // Null in all their bytes until the effect instance fills them: an instance without an effect is never placed.
  gmParameterSlot m_block[2] = {gmPointerSlot(nullptr), gmPointerSlot(nullptr)};
  gmWorldPlacedEffectNode* m_owner;
  gmDataDrivenEffectInstance* m_effectInstance = nullptr;
  int m_meshDataCount = 0;
  gmDDE_MeshData* m_meshData = nullptr;
};
