// The instance of a mesh component: the mesh data source that was current when it was made, the record it
// found there and, for the components that move the mesh, the mesh node's own transform when the record was
// taken. Destroying it undoes its component's effect on the record.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"

class gmDDE_MeshDataSource;
struct gmDDE_MeshData;

class gmComponent_MeshInstance : public gmDataDrivenEffectComponentInstance {
 public:
  enum Kind { Kind_TextureOffset, Kind_Colour, Kind_Transform, Kind_CameraFacing };

  gmComponent_MeshInstance(Kind kind, gmDDE_MeshDataSource* source) : m_kind(kind), m_source(source) {}
  ~gmComponent_MeshInstance() override;

  // Undoes the component's effect on the record held (nothing without one); the record stays held.
  void Release();
  // Looks the proxy's record up in the source (none without a proxy or a source); the moving kinds save the
  // node's own transform with it.
  void LookUp(void* proxy);

  Kind GetKind() const { return m_kind; }
  gmDDE_MeshDataSource* GetSource() const { return m_source; }
  gmDDE_MeshData* GetRecord() const { return m_record; }
  const mlVector3D& GetSavedPosition() const { return m_savedPosition; }
  const mlQuaternion& GetSavedOrientation() const { return m_savedOrientation; }

 private:
  bool Moves() const { return m_kind == Kind_Transform || m_kind == Kind_CameraFacing; }

  Kind m_kind;
  gmDDE_MeshDataSource* m_source;
  gmDDE_MeshData* m_record = nullptr;
  mlVector3D m_savedPosition{0.0f, 0.0f, 0.0f};
  mlQuaternion m_savedOrientation = mlQuaternionIdentity;
};
