// The mesh that a world object's effects drive (a lift's or a switch's switch): its mesh data record, the
// render and cull behaviours that apply it, and the effects loaded with one mesh named "Switch" that find
// the record through the object as their mesh data source. Effects read a position and an orientation.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/datadriven/GM_DDE_MeshData.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "foundation/support/QOR_String.h"

class gmDDE_MeshDataSource;
class gmDataDrivenEffectInstance;
class gxSceneNode;

class gmIncidentalSwitchMesh {
 public:
  // The mesh name the effects ask for.
  static constexpr const char* c_meshName = "Switch";
  // The position and orientation the effects read, laid out as the slots of their parameter list.
  struct EffectBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };

  gmIncidentalSwitchMesh() = default;
  ~gmIncidentalSwitchMesh() = default;
  gmIncidentalSwitchMesh(const gmIncidentalSwitchMesh&) = delete;
  gmIncidentalSwitchMesh& operator=(const gmIncidentalSwitchMesh&) = delete;

  // The record of the node (position zero, no rotation, scale and alpha one), and the node's mesh render and
  // cull behaviours where it has none. Nothing for a null node.
  void Create(gxSceneNode* node);
  bool HasNode() const { return meshData.node != nullptr; }
  // The named effect (loaded the first time with the position-and-orientation list and the "Switch" mesh,
  // with `source` as the mesh data source while it is made) over the block; null for an empty name, without
  // the effect archive, or when the archive cannot supply it. `withMesh` false loads it with no mesh.
  static gmDataDrivenEffectInstance* CreateEffect(const qorString& name, EffectBlock& block,
                                                  gmDDE_MeshDataSource* source, bool withMesh = true);
  // Before the node is culled: the cull behaviour's record is this one, and it heads the render behaviour's
  // frame list.
  void PreCull();

  gmDDE_MeshData meshData;
};
