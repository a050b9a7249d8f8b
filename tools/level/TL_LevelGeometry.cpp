#include "tools/level/TL_LevelGeometry.h"

#include "files/PK_Serialiser.h"
#include "game/flow/models/GM_MeshContainer.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeInstance.h"
#include "graphics/scene/GX_SceneNodePrototype.h"
#include "graphics/scene/GX_Serialise.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <strings.h>

#include <vector>

namespace {

using tl::kLevelSky;

// An instance as it is written: the prototype's name and the node data of the instance read in its place
// (reading an instance keeps neither its name nor its prototype's name).
class WrittenInstance : public gxSceneNode {
 public:
  WrittenInstance() = default;
  WrittenInstance(const gxSceneNode& instance, std::string prototype) : m_prototype(std::move(prototype)) {
    if (const mlTransform* transform = instance.GetLocalToParentTransform()) SetLocalToParentTransform(*transform);
    SetBoundingVolume(instance.GetBoundingVolume());
    SetBoundingVolumeTree(instance.GetBoundingVolumeTree());
    SetFlags(instance.GetFlags());
    SetDetailLevel(instance.GetDetailLevel());
    SetVisibilityFactors(instance.GetVisibilityFactorNear(), instance.GetVisibilityFactorFar());
  }
  void SerialiseData(pkSerialiser& s) override {
    gxSerialiseVersion(s, gxSceneNodeInstance::kInstanceVersion, kVersionAtMost);
    s.TextFormatting("Prototype\t");
    qorString name = m_prototype.c_str();
    s.StringData(name);
    s.TextNewLine();
    gxSceneNode::SerialiseData(s);
  }

 private:
  std::string m_prototype;
};

gxSceneNode* MakeWrittenInstance() {
  return new WrittenInstance;
}

// The sky dome stays out of the static scene, with its geometry in the graph: the level's loader moves it
// into the sky's partition before the static scene's geometry is joined.
bool IsSky(gxSceneNode* node) {
  return strcasecmp(node->GetName(), kLevelSky) == 0;
}

bool HoldsMesh(gxSceneNode* node) {
  if (dynamic_cast<gxMeshSurface*>(node) != nullptr) return true;
  for (gxSceneNode* child = node->GetFirstChild(); child != nullptr; child = node->GetNextChild(child))
    if (HoldsMesh(child)) return true;
  return false;
}

void StripGeometry(gxSceneNode* node) {
  if (auto* mesh = dynamic_cast<gxMeshSurface*>(node)) {
    for (int i = 0; i < mesh->GetElementCount(); ++i) {
      mesh->GetElement(i).SetGeometrySet(nullptr);
      mesh->GetElement(i).DeleteFaceSet();
    }
    mesh->SetVertexSet(nullptr);
  }
  for (gxSceneNode* child = node->GetFirstChild(); child != nullptr; child = node->GetNextChild(child))
    StripGeometry(child);
}

// Replaces every instance below `node` by its written form; false when a prototype has no name.
bool ReplaceInstances(gxSceneNode* node, std::string& error, tl::PrototypeNamer prototypeOf) {
  for (gxSceneNode* child = node->GetFirstChild(); child != nullptr;) {
    gxSceneNode* next = node->GetNextChild(child);
    if (auto* instance = dynamic_cast<gxSceneNodeInstance*>(child)) {
      const std::string name = prototypeOf(instance->GetPrototype());
      if (name.empty()) {
        error = "an instance whose prototype has no name";
        return false;
      }
      int position = 0;
      for (gxSceneNode* sibling = node->GetFirstChild(); sibling != instance; sibling = node->GetNextChild(sibling))
        ++position;
      auto* written = new WrittenInstance(*instance, name);
      delete instance;
      written->SetParent(node, position);
    } else if (!ReplaceInstances(child, error, prototypeOf)) {
      return false;
    }
    child = next;
  }
  return true;
}

}  // namespace

namespace tl {

bool SplitLevelGeometry(gxSceneNode& scene, LevelGeometry& out, std::string& error, PrototypeNamer prototypeOf,
                        gxSceneNode* occlusionMap) {
  // The static root takes the place of the first child holding a mesh, and every such child in order.
  auto* staticRoot = new gxSceneNode;
  staticRoot->SetName(kLevelStaticRoot);
  int position = -1;
  int index = 0;
  std::vector<gxSceneNode*> moving;
  for (gxSceneNode* child = scene.GetFirstChild(); child != nullptr; child = scene.GetNextChild(child), ++index) {
    if (!HoldsMesh(child) || IsSky(child)) continue;
    if (position < 0) position = index;
    moving.push_back(child);
  }
  if (moving.empty()) {
    delete staticRoot;
    delete occlusionMap;
    error = "the scene has no mesh";
    return false;
  }
  for (gxSceneNode* child : moving) child->SetParent(staticRoot, gxSceneNode::kLastChild);
  staticRoot->SetParent(&scene, position);
  if (occlusionMap == nullptr) {
    occlusionMap = new gxSceneNode;
    occlusionMap->SetName("OcclusionMap");
  }
  occlusionMap->SetParent(staticRoot, gxSceneNode::kLastChild);
  auto* effects = new gxSceneNode;
  effects->SetName("MasterEffectGroup");
  effects->SetParent(&scene, gxSceneNode::kLastChild);

  tsWritingSerialiser container(true);
  gmMeshContainer::WriteContainer(staticRoot, container);
  out.container = container.Bytes();

  StripGeometry(staticRoot);
  if (!ReplaceInstances(&scene, error, prototypeOf)) return false;
  // Written instances take the instance's class name while the graph is written; reading makes instances.
  gxSceneNodeFactory::RegisterClass("Instance", typeid(WrittenInstance), &MakeWrittenInstance);
  tsWritingSerialiser graph(true);
  scene.Serialise(graph);
  gxSceneNodeFactory::RegisterClass("Instance", typeid(gxSceneNodeInstance),
                                    &gxSceneNodeMakerTemplate<gxSceneNodeInstance>::CreateInstance);
  out.graph = graph.Bytes();
  return true;
}

}  // namespace tl
