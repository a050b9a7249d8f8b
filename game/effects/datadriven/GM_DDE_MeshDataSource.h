// The owner of the mesh data records of one effect placement: the mesh components find their record here.
#pragma once

class gmDDE_MeshProxy;
struct gmDDE_MeshData;

class gmDDE_MeshDataSource {
 public:
  virtual ~gmDDE_MeshDataSource() = default;
  // The record of that mesh, or null.
  virtual gmDDE_MeshData* GetMeshData(gmDDE_MeshProxy* proxy) = 0;
};
