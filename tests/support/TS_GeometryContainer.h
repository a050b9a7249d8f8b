// Level geometry stored apart from its graph, for tests, fuzz targets and benchmarks: a device whose geometry
// sets are numbered blocks ("GeometrySet" holding one number) and whose state blocks are numbered words, and
// meshes made over its vertex sets. Header-only.
#pragma once
#include "files/PK_Serialiser.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_GeometryDescription.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "tests/support/TS_VertexSet.h"

namespace ts {

class NumberedGeometrySet : public gxGeometrySet {
 public:
  explicit NumberedGeometrySet(int number = 0) : number(number) {}
  void GetDescription(gxGeometryDescription& description) override { gxGeometryDescriptionReset(description); }
  void Serialise(pkSerialiser& s) override {
    s.BeginBlock("GeometrySet", nullptr);
    s.Serialise(number);
    s.EndBlock(pkSerialiser::c_defaultComment);
  }
  int number;
};

class GeometryContainerDevice : public gxRenderDeviceBase {
 public:
  gxVertexSet* CreateVertexSet(int count, unsigned int attributes) override {
    return tsMakeVertexSet(count, attributes, *this);
  }
  void DeleteVertexSet(gxVertexSet* set) override {
    if (set != nullptr && set->RemoveReference() == 0) delete set;
  }
  // As the console device: the device keeps one reference of its own.
  gxGeometrySet* CreateGeometrySet(gxVertexSet&, gxFaceSet&, const gxGeometrySetInfo&) override {
    auto* set = new NumberedGeometrySet(++made);
    set->AddReference();
    return set;
  }
  gxGeometrySet* CreateGeometrySetFromSerialiser(pkSerialiser& s) override {
    auto* set = new NumberedGeometrySet;
    set->Serialise(s);
    set->AddReference();
    ++read;
    return set;
  }
  void DeleteGeometrySet(gxGeometrySet* set) override {
    if (set != nullptr && set->RemoveReference() == 0) delete set;
  }
  void* CreateStateBlock() override { return new int(++blocks); }
  void DeleteStateBlock(void* block) override {
    delete static_cast<int*>(block);
    ++blocksDeleted;
  }

  int made = 0;
  int read = 0;
  int blocks = 0;
  int blocksDeleted = 0;
};

// A mesh of `elements` elements over one triangle, named `name`, below `parent` (none when null).
inline gxMeshSurface* AddMesh(gxRenderDeviceBase& device, gxSceneNode* parent, const char* name, int elements) {
  const unsigned short indices[3] = {0, 1, 2};
  auto* mesh = new gxMeshSurface(device.CreateVertexSet(3, gxVertexSet::kPosition),
                                 new gxFaceSet(gxFaceSet::kTriangleList, indices, 3));
  for (int i = 1; i < elements; ++i) mesh->AppendElement(mesh->GetElement(0));
  mesh->SetName(name);
  if (parent != nullptr) mesh->SetParent(parent, gxSceneNode::kLastChild);
  return mesh;
}

// The level fixture of the mesh container's tests, fuzz target and seeds: "Static" holding its
// "OcclusionMap" and four meshes of 1, 2, 1 and 3 elements (the third below a plain node "Group"), seven
// elements in all.
inline gxSceneNode* MakeLevelFixture(gxRenderDeviceBase& device) {
  auto* root = new gxSceneNode;
  root->SetName("Static");
  auto* map = new gxSceneNode;
  map->SetName("OcclusionMap");
  map->SetParent(root, gxSceneNode::kLastChild);
  AddMesh(device, root, "A", 1);
  AddMesh(device, root, "B", 2);
  auto* group = new gxSceneNode;
  group->SetName("Group");
  group->SetParent(root, gxSceneNode::kLastChild);
  AddMesh(device, group, "C", 1);
  AddMesh(device, root, "D", 3);
  return root;
}
constexpr int kLevelFixtureElements = 7;

// The number of an element's geometry set (0 without one).
inline int GeometryNumber(const gxMeshElement& element) {
  auto* set = dynamic_cast<NumberedGeometrySet*>(element.GetGeometrySet());
  return set != nullptr ? set->number : 0;
}

}  // namespace ts
