#include "animation/AN_AnimationPrototype.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_DataBlock.h"
#include "animation/AN_SceneNodeCopy.h"
#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeSerialisationState.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_Serialise.h"

#include <vector>

namespace {

constexpr unsigned int kNodeVisible = 0x1;
constexpr unsigned int kSubtreeVisible = 0x2;
// The entry form of version 0 carries switch meshes.
constexpr int kVersionWithSwitchMeshes = 0;

// The scene-node factory makes the class by its name.
using anAnimationPrototypeMaker = gxSceneNodeMakerTemplate<anAnimationPrototype>;

gxSceneNodeClassRegistration s_prototypeRegistration("anAnimationPrototype", typeid(anAnimationPrototype),
                                                     &anAnimationPrototypeMaker::CreateInstance);

gxSceneNode* anPrototype_FirstNode(const anAnimationPrototype* prototype) {
  return prototype->GetFirstChild();
}

gxSceneNode* anPrototype_NextNode(const anAnimationPrototype* prototype, const gxSceneNode* node) {
  return gxSceneUtil::GetNextInTreeTraversal(prototype, node, false);
}

int anPrototype_CountNodes(const anAnimationPrototype* prototype) {
  int count = 0;
  for (gxSceneNode* node = anPrototype_FirstNode(prototype); node; node = anPrototype_NextNode(prototype, node)) {
    ++count;
  }
  return count;
}

// Version 0 entries may carry a whole switch-mesh node: it is read with its children and dropped.
void anPrototype_DropSwitchMesh(pkSerialiser& s) {
  const bool connection = gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress;
  gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress = false;
  delete gxInternal_CreateSceneNodeFromSerialiser(s);
  gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress = connection;
}

}  // namespace

void anAnimationPrototype::NeutralData::Setup(anAnimationPrototype* prototype, gxSceneNode* node) {
  sceneNode = node;
  const mlTransform* local = node->GetLocalToParentTransform();
  transform = local ? *local : mlTransformIdentity;
  visible = (node->GetFlags() & kNodeVisible) != 0;
  visibleTree = (node->GetFlags() & kSubtreeVisible) != 0;
  name.SetString(node->GetName());
  parent = nullptr;
  // The parent precedes its children in the table; matching the scene node rather than the name keeps
  // skeletons with repeated node names whole.
  const gxSceneNode* parentNode = node->GetParent();
  for (int i = 0; i < prototype->m_nodeCount && &prototype->m_neutralData[i] != this; ++i) {
    if (prototype->m_neutralData[i].sceneNode == parentNode) {
      parent = &prototype->m_neutralData[i];
      break;
    }
  }
}

anAnimationPrototype::anAnimationPrototype() {
  SetFlags((GetFlags() & ~kSubtreeVisible) | kNodeKeepName);
  anAnimationManager::AddPrototype(this);
}

anAnimationPrototype::~anAnimationPrototype() {
  anAnimationManager::RemovePrototype(this);
  // A scene may hold actors that outlive the prototype they were built from (it comes first in the tree).
  for (int i = 0; m_useCount > 0 && i < anAnimationManager::GetActorCount(); ++i) {
    anAnimationActor* actor = anAnimationManager::GetActor(i);
    if (actor->GetPrototype() == this) actor->DetachPrototype();
  }
  delete[] m_neutralData;
}

void anAnimationPrototype::RebuildNeutralData(bool keepLayout) {
  const int count = anPrototype_CountNodes(this);
  if (keepLayout && m_nodeCount != -1) {
    if (m_neutralData == nullptr) return;
    if (count == m_nodeCount) {
      int i = 0;
      for (gxSceneNode* node = anPrototype_FirstNode(this); node; node = anPrototype_NextNode(this, node)) {
        m_neutralData[i++].Setup(this, node);
      }
      return;
    }
    // The tree has gained or lost nodes since the table was made: a table of the tree's size.
  }
  NeutralData* const old = m_neutralData;
  const int oldCount = m_nodeCount;
  m_neutralData = new NeutralData[static_cast<std::size_t>(count)];
  m_nodeCount = count;
  int i = 0;
  for (gxSceneNode* node = anPrototype_FirstNode(this); node; node = anPrototype_NextNode(this, node), ++i) {
    NeutralData& entry = m_neutralData[i];
    entry.Setup(this, node);
    for (int j = 0; old && j < oldCount; ++j) {
      if (old[j].sceneNode == node) {
        entry.renderThreshold = old[j].renderThreshold;
        break;
      }
    }
  }
  delete[] old;
}

void anAnimationPrototype::EnsureNeutralData() {
  if (m_nodeCount == -1 || m_neutralData == nullptr) RebuildNeutralData(false);
}

void anAnimationPrototype::Optimise(gxSceneOptimiserInfo& info) {
  anOptimiseKeepingStructure(*this, info, true);
}

void anAnimationPrototype::CloneData(gxSceneNode& target) const {
  gxSceneNode::CloneData(target);
  anRenameCopy(target);
}

void anAnimationPrototype::PostSerialiseTree() {
  RebuildNeutralData(true);
}

void anAnimationPrototype::SerialiseData(pkSerialiser& s) {
  const int start = s.Tell();
  if (s.Input() && gxSerialiseVersion(s, kVersionMarker, kVersionAtMost) != kVersionMarker) {
    // A block from before prototype versions: the node's data only.
    s.Seek(start);
    gxSceneNode::SerialiseData(s);
    return;
  }
  if (!s.Input()) gxSerialiseVersion(s, kVersionMarker, kVersionAtMost);
  const int version = gxSerialiseVersion(s, kVersion, kVersionAtMost);
  if (!s.Input()) RebuildNeutralData(false);
  int count = m_nodeCount;
  gxSerialise(s, count, "m_neutralDataCount");
  if (s.Input()) anCheckCount(s, count, "m_neutralDataCount is negative");
  s.BeginBlock("NeutralData", nullptr);
  if (s.Input()) {
    ReadNeutralEntries(s, version, count);
  } else {
    for (int i = 0; i < m_nodeCount; ++i) gxSerialise(s, m_neutralData[i].renderThreshold, "minimumRenderLOD");
  }
  anEndBlockBeforeValues(s, "NeutralData");
  gxSceneNode::SerialiseData(s);
}

void anAnimationPrototype::ReadNeutralEntries(pkSerialiser& s, int version, int count) {
  // The thresholds are gathered as the entries are read: a count the block cannot hold stops before the
  // table is made for it.
  std::vector<float> thresholds;
  for (int i = 0; i < count; ++i) {
    anCheckItem(s, "NeutralData holds fewer entries than m_neutralDataCount");
    float threshold = 0.0f;
    gxSerialise(s, threshold, "minimumRenderLOD");
    if (version == kVersionWithSwitchMeshes) {
      float switchThreshold = 0.0f;
      bool hasSwitchMesh = false;
      gxSerialise(s, switchThreshold, "nodeSwitchLOD");
      gxSerialise(s, hasSwitchMesh, "hasSwitchMesh");
      if (hasSwitchMesh) anPrototype_DropSwitchMesh(s);
    }
    thresholds.push_back(threshold);
  }
  delete[] m_neutralData;
  m_neutralData = new NeutralData[static_cast<std::size_t>(count)];
  m_nodeCount = count;
  for (int i = 0; i < count; ++i) m_neutralData[i].renderThreshold = thresholds[static_cast<std::size_t>(i)];
}
