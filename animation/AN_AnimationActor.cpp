/*
 * Builds an actor from a prototype, either with its own copies of the prototype's scene nodes or
 * instanced, with records that draw the prototype's nodes. The records hold the pose in an order
 * where a parent comes before its subtree, and building, culling and templates rely on that order.
 * Controllers made by animation sources advance from the update list and then write the pose from
 * the apply list, sorted by priority. An actor read from a stream first holds only names, and
 * BuildEmbedded later turns these into a prototype, controllers and a start time.
 */
#include "animation/AN_AnimationActor.h"

#include "animation/AN_AnimationActor_Template2.h"
#include "animation/AN_AnimationChannel.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationPrototype.h"
#include "animation/AN_AnimationSource.h"
#include "animation/AN_AnimationSourceSet.h"
#include "animation/AN_DataBlock.h"
#include "animation/AN_SceneNodeCopy.h"
#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_StringFunctions.h"
#include "graphics/effects/GX_MeshPrimitives.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_DisplayList.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {

constexpr unsigned int kActorNodeVisible = 0x1;
// The optimiser options every new actor is passed through once: keep its own transform allocated.
constexpr unsigned int kNewActorOptimisation = gxOptimise_KeepTransform;
// Options that ask for bounding-volume work.
constexpr unsigned int kBoundingOptions = 0x184008;
// The prefix a prototype's name drops when it names its actors.
constexpr const char* kPrototypeNamePrefix = "AnimProto";
// The prototype name written for an actor that was not read by names.
constexpr const char* kNoEmbedData = "No embed Data";
// The substitute for a missing prototype: a unit cube.
constexpr float kSubstituteCubeSize = 1.0f;
constexpr unsigned int kSubstituteCubeOptions = 0x45;
// Instanced culling: one matrix for the actor and one per record depth, 0 to 18.
constexpr int kCullMatrixStackSize = 20;
// The actor's scene-node flags that must both be set for its instanced nodes to be queued.
constexpr unsigned int kInstancedCullFlags = 0x2 | 0x1;
// Clip flags every instanced node is queued with: all six frustum planes.
constexpr unsigned int kInstancedClipFlags = 0x3F;

// The scene-node factory makes the class by its name.
using anAnimationActorMaker = gxSceneNodeMakerTemplate<anAnimationActor>;

// Built during static initialisation, so the class can be made by name without this code being
// called first.
gxSceneNodeClassRegistration s_actorRegistration("anAnimationActor", typeid(anAnimationActor),
                                                 &anAnimationActorMaker::CreateInstance);

// AnimProto_Walker names its actors Walker; any other name is kept whole.
qorString anActor_NameFromPrototype(const char* prototypeName) {
  // The text before the first underscore must be exactly the prefix: AnimProto_Big_Walker gives
  // Big_Walker, while AnimProtoX_Walker stays whole.
  const qorString name = prototypeName;
  const std::size_t underscore = name.find('_');
  if (underscore != qorString::npos && name.compare(0, underscore, kPrototypeNamePrefix) == 0) {
    return name.substr(underscore + 1);
  }
  return name;
}

// Erases in place, so the rest keep their order, which the sorted apply list and the running
// update pass depend on. An item that is not in the list is ignored.
template <class T>
void anActor_Remove(std::vector<T*>& list, const T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

template <class T>
bool anActor_Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

void anActor_SerialiseString(pkSerialiser& s, const char* label, qorString& value) {
  s.TextFormatting(label);
  s.StringData(value);
  s.TextNewLine();
}

}  // namespace

// Read once as each actor is made, to reserve its four controller lists; a negative value counts
// as 0.
int g_quillon_animationControllerArraySize = 128;
// Set only while UpdateAnimation runs, and null again after it.
anAnimationActor* g_currentUpdatingActor = nullptr;
// Holds the level of detail of the actor being culled and goes back to 1 afterwards, so one
// actor's level does not leak into the next.
float g_anMeshLevelOfDetail = 1.0f;

namespace {
// Shared by every actor whose skeleton fits it; valid during one actor's cull only. Entry 0 holds the actor's
// matrix, entry d + 1 the matrix of the record being drawn at depth d.
mlMatrix3x4 matrixStack[kCullMatrixStackSize];
}  // namespace

anAnimationActor::anAnimationActor() {
  anAnimationManager::AddActor(this);
  gxSceneOptimiser::Optimise(this, kNewActorOptimisation, nullptr);
  SetFlags(GetFlags() | kActorNodeVisible);
  ReserveControllerLists(static_cast<std::size_t>(std::max(g_quillon_animationControllerArraySize, 0)));
}

anAnimationActor::anAnimationActor(anAnimationPrototype* prototype, bool instanced) : anAnimationActor() {
  CreateFromPrototype(prototype, instanced, nullptr);
}

anAnimationActor::anAnimationActor(anAnimationActor_Template* actorTemplate) : anAnimationActor() {
  // A null template or one of another class leaves the actor empty: no records and no controllers.
  auto* layout = dynamic_cast<anAnimationActor_Template2*>(actorTemplate);
  if (layout == nullptr) return;
  CreateFromPrototype(layout->prototype, layout->instanced, layout);
  m_templateStateSize = layout->totalStateSize;
  // One block holds the states of all the template's controllers. CreateTemplate rounds each state
  // size up to the alignment, so a state starts aligned as long as the cursor moves by whole entry
  // sizes.
  m_templateState = static_cast<char*>(::operator new(static_cast<std::size_t>(m_templateStateSize),
                                                      std::align_val_t(anAnimationActor_Template2::kStateAlignment)));
  if (m_controllers.capacity() < layout->entries.size()) ReserveControllerLists(layout->entries.size());
  char* state = m_templateState;
  const char* data = layout->data.data();
  for (const anAnimationActor_Template2::Entry& entry : layout->entries) {
    // An entry without a source makes no controller, but both cursors still move past it;
    // otherwise the later controllers would read the wrong state and data.
    if (entry.source) m_controllers.push_back(entry.source->GetController(this, state, data));
    state += entry.stateSize;
    data += entry.dataSize;
  }
  SortControllerApplyList();
}

anAnimationActor::~anAnimationActor() {
  anAnimationManager::RemoveActor(this);
  // A channel's node search must not resume on whatever is made at this address next.
  anAnimationChannel::ForgetActor(this);
  SetEmbedData(nullptr);
  // Controllers go while the records and the template block still exist: some of them may live
  // inside that block, which is freed further down.
  DestroyControllers();
  if (m_instanced) {
    for (int i = 0; i < m_nodeCount; ++i) {
      // A record's scene node without a parent belongs to no tree and is deleted here; one with a
      // parent is left to its tree.
      if (m_nodes[i].sceneNode && m_nodes[i].sceneNode->GetParent() == nullptr) delete m_nodes[i].sceneNode;
      m_nodes[i].sceneNode = nullptr;
    }
  }
  ::operator delete(m_templateState, std::align_val_t(anAnimationActor_Template2::kStateAlignment));
  // The node copies read the records' transforms: they go before the records.
  while (GetFirstChild()) delete GetFirstChild();
  delete[] m_nodes;
  if (m_prototype) {
    // Gives back the use taken in CreateFromPrototype. A substitute cube prototype was made by
    // BuildEmbedded and goes with its last user; other prototypes stay.
    m_prototype->AddUse(-1);
    if (m_prototype->IsSubstitute() && m_prototype->GetUseCount() <= 0) delete m_prototype;
  }
}

// Sets capacity only: the lists can still grow past it.
void anAnimationActor::ReserveControllerLists(std::size_t size) {
  m_controllers.reserve(size);
  m_updateList.reserve(size);
  m_applyList.reserve(size);
  m_appliedList.reserve(size);
}

// Tells by address whether a controller was built inside the template block. The end of the block
// is exclusive, and without a block the answer is false.
bool anAnimationActor::IsInTemplateState(const anAnimationController* controller) const {
  const char* at = reinterpret_cast<const char*>(controller);
  return m_templateState && at >= m_templateState && at < m_templateState + m_templateStateSize;
}

void anAnimationActor::DestroyControllers() {
  // Destroying a controller may touch the lists: they are emptied first.
  m_updateList.clear();
  m_applyList.clear();
  m_appliedList.clear();
  std::vector<anAnimationController*> controllers;
  // After the swap the actor's own list is empty too, so a controller that reaches back into the
  // actor during its destruction finds no half-destroyed neighbours.
  controllers.swap(m_controllers);
  for (anAnimationController* controller : controllers) {
    if (IsInTemplateState(controller)) {
      // Only the destructor runs here: the memory is part of the template block, and deleting an
      // address inside that block would corrupt the heap.
      controller->~anAnimationController();
    } else {
      delete controller;
    }
  }
}

// Gives the actor its prototype, records, node copies, name and bounds. It works once per actor:
// with a prototype already set the call does nothing. A given template overrides the parent links
// and the name.
void anAnimationActor::CreateFromPrototype(anAnimationPrototype* prototype, bool instanced,
                                           anAnimationActor_Template2* actorTemplate) {
  // An actor that lies inside its own prototype's tree would copy itself without end: a copy made while the
  // prototype is being copied stays empty.
  if (prototype == nullptr || m_prototype != nullptr || prototype->IsBeingCopied()) return;
  // The neutral records must be there before the loop below reads their parents and scene nodes.
  prototype->EnsureNeutralData();
  m_prototype = prototype;
  // Balanced by the destructor, which is how a substitute prototype knows its last user.
  prototype->AddUse(1);
  m_nodeCount = prototype->GetNodeCount();
  m_instanced = instanced;
  m_nodes = new anAnimationActorNodeData[static_cast<std::size_t>(m_nodeCount)];

  gxSceneNode* firstCopy = nullptr;
  if (!instanced) {
    std::vector<gxSceneNode*> children;
    for (gxSceneNode* child = prototype->GetFirstChild(); child; child = prototype->GetNextChild(child)) {
      children.push_back(child);
    }
    // The mark stays on for the whole loop, because cloning a child may reach a nested actor of
    // this same prototype through CloneData.
    prototype->SetBeingCopied(true);
    for (gxSceneNode* child : children) {
      gxSceneNode* copy = child->CloneTree();
      if (copy == nullptr) continue;
      gxSceneOptimiser::OptimiseTree(copy, 0);
      copy->SetParent(this, kLastChild);
      if (firstCopy == nullptr) firstCopy = copy;
    }
    prototype->SetBeingCopied(false);
  }

  anAnimationPrototype::NeutralData* const neutralBase = prototype->GetNeutralData(0);
  gxSceneNode* node = firstCopy;
  // Walks the records and the copied nodes in step, so record i gets the i-th copy in tree order.
  // For an instanced actor the node stays null, and culling falls back to the prototype's node.
  for (int i = 0; i < m_nodeCount; ++i) {
    anAnimationPrototype::NeutralData* neutral = prototype->GetNeutralData(i);
    anAnimationActorNodeData* parent = nullptr;
    // The template's index wins, so links changed after the first actor was built are kept.
    // Otherwise the index is the parent's offset in the neutral array: a parent at neutralBase + 3
    // becomes record 3. An index of -1 or out of range means no parent.
    const int parentIndex = actorTemplate ? (static_cast<std::size_t>(i) < actorTemplate->parentIndex.size()
                                                 ? actorTemplate->parentIndex[static_cast<std::size_t>(i)]
                                                 : -1)
                                          : (neutral->parent ? static_cast<int>(neutral->parent - neutralBase) : -1);
    if (parentIndex >= 0 && parentIndex < m_nodeCount) parent = &m_nodes[parentIndex];
    // Depth counts from the prototype's children: with the prototype at scene depth 2, a child at
    // 3 gets 0 and a grandchild at 4 gets 1. Without a scene node it is one more than the
    // parent's, so the parent must be set up first.
    const int depth = neutral->sceneNode ? neutral->sceneNode->GetDepth() - prototype->GetDepth() - 1
                                         : (parent ? parent->depth + 1 : 0);
    m_nodes[i].Setup(neutral, node, parent, depth);
    if (node) node = gxSceneUtil::GetNextInTreeTraversal(this, node, false);
  }

  // Needs the depths of all records, so it comes after the loop.
  SizeCullMatrixStack();

  const qorString name =
      actorTemplate ? qorString(actorTemplate->name.GetString()) : anActor_NameFromPrototype(prototype->GetName());
  SetName(name.c_str());
  SetBoundingVolumeTree(prototype->GetBoundingVolumeTree());
  SetDisplayListIndex(prototype->GetDisplayListIndex());
}

// Culling and drawing.

int anAnimationActor::GetCullMatrixCount() const {
  return m_deepCullStack.empty() ? kCullMatrixStackSize : static_cast<int>(m_deepCullStack.size());
}

void anAnimationActor::SizeCullMatrixStack() {
  int deepest = -1;
  for (int i = 0; i < m_nodeCount; ++i) deepest = std::max(deepest, static_cast<int>(m_nodes[i].depth));
  // One entry for the actor and one for each depth from 0: a deepest record at 18 needs 20 and
  // fits the shared stack, while one at 19 needs 21 and gets a stack of the actor's own. Without
  // records, 1 is enough.
  const int needed = deepest + 2;
  if (needed <= kCullMatrixStackSize) {
    m_deepCullStack.clear();
    m_deepCullStack.shrink_to_fit();
  } else if (static_cast<int>(m_deepCullStack.size()) != needed) {
    m_deepCullStack.assign(static_cast<std::size_t>(needed), mlMatrix3x4Identity);
  }
}

void anAnimationActor::Cull() {
  g_anMeshLevelOfDetail = m_levelOfDetail;
  gxSceneNode::Cull();
  // Node copies are children and are handled by the base call above; an instanced actor has none,
  // so its records are queued separately.
  if (m_instanced && (GetFlags() & kInstancedCullFlags) == kInstancedCullFlags) CullInstanced();
  g_anMeshLevelOfDetail = 1.0f;
}

// Queues the records' nodes with matrices worked out on the way. One pass in record order is
// enough, because a parent's matrix is on the stack before its children need it.
void anAnimationActor::CullInstanced() {
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  const mlTransform* local = GetLocalToParentTransform();
  if (local != nullptr) {
    mlMatrix3x4* slot = walk->PushMatrix();
    // The slot before the new one holds the parent's matrix, so the new top is parent times local.
    mlMatrixMultiply(*slot, slot[-1], local->GetMatrix());
  }
  const mlMatrix3x4& top = walk->GetTopMatrix();
  if (walk->GetFrustum().TestBoundingSphereInternal(GetBoundingVolumeTree(), top) &
      gxCameraSpaceFrustum::kOutsideMask) {
    // Each early exit must undo the push, or the nodes visited next would inherit this actor's
    // matrix.
    if (local != nullptr) walk->PopMatrix();
    return;
  }

  mlMatrix3x4* stack = m_deepCullStack.empty() ? matrixStack : m_deepCullStack.data();
  // Entry depth + 1 must exist, so a stack of 20 allows depths up to 18.
  const int deepest = GetCullMatrixCount() - 2;
  stack[0] = top;
  // Records deeper than this follow a skipped record: they belong to its subtree.
  int skipBelow = INT_MAX;
  for (int i = 0; i < m_nodeCount; ++i) {
    const anAnimationActorNodeData& record = m_nodes[i];
    const int depth = record.depth;
    // With depths 0, 1, 2, 2, 1 and the second record hidden, the limit becomes 1: both records at
    // depth 2 are passed over, and the last one, at 1, lifts the limit and is tested on its own.
    if (depth > skipBelow) continue;
    skipBelow = INT_MAX;
    // A threshold equal to the level of detail already hides the subtree: 0.5 is hidden at level
    // 0.5 and shown at 1. A missing neutral record counts as 0.
    const float threshold = record.neutral != nullptr ? record.neutral->renderThreshold : 0.0f;
    // A depth the stack was not sized for (a hierarchy rebuilt from foreign data) is never written.
    if (!(record.flags & anAnimationActorNodeData::kFlagVisibleTree) || threshold >= m_levelOfDetail || depth < 0 ||
        depth > deepest) {
      skipBelow = depth;
      continue;
    }
    mlMatrix3x4& matrix = stack[depth + 1];
    // The parent at depth - 1 wrote its matrix to stack[depth]. A record without a parent hangs on
    // the actor's matrix whatever its depth.
    mlMatrixMultiply(matrix, record.parent != nullptr ? stack[depth] : stack[0], record.transform.GetMatrix());
    // Tested only after the matrix is stored: the record itself is not drawn, but its children
    // still need that matrix.
    if (!(record.flags & anAnimationActorNodeData::kFlagVisible)) continue;
    // A scene node of the record's own replaces the one shared through the prototype.
    gxSceneNode* node = record.sceneNode != nullptr ? record.sceneNode
                                                    : (record.neutral != nullptr ? record.neutral->sceneNode : nullptr);
    if (node == nullptr) continue;
    if (gxDisplayList* list = walk->GetDisplayList(node->GetDisplayListIndex())) {
      list->Add(*node, matrix, kInstancedClipFlags);
    }
  }
  if (local != nullptr) walk->PopMatrix();
}

void anAnimationActor::Render() {
  // An instanced actor has already queued its nodes in display lists during culling.
  if (!m_instanced) gxSceneNode::Render();
}

// Animation.

anAnimationController* anAnimationActor::RegisterAnimation(anAnimationSource* source) {
  if (source == nullptr) return nullptr;
  anAnimationController* controller = source->GetController(this);
  if (controller == nullptr) return nullptr;
  // The actor owns the controller from here on and deletes it in DestroyControllers. Registering a
  // source twice calls its GetController twice.
  m_controllers.push_back(controller);
  SortControllerApplyList();
  return controller;
}

void anAnimationActor::RegisterAnimation(anAnimationSourceSet* set) {
  if (set == nullptr) return;
  for (int i = 0; i < set->GetAnimationSourceCount(); ++i) RegisterAnimation(set->GetAnimationSource(i));
}

// Runs one frame in a fixed order: advance all times, undo the last pose, apply the new one.
// Resetting after applying would wipe out the new pose.
void anAnimationActor::UpdateAnimation(float dt) {
  g_currentUpdatingActor = this;
  // A controller may leave or join the update list while it advances: the pass goes on after it, and
  // reaches the ones that join at the end.
  for (std::size_t i = 0; i < m_updateList.size();) {
    anAnimationController* controller = m_updateList[i];
    controller->Update(dt);
    if (i < m_updateList.size() && m_updateList[i] == controller) {
      ++i;
      continue;
    }
    // The list changed during the update. With A, B, C and B at index 1, if B removes A it is
    // found at 0 and the pass goes on at 1 with C. If B removes itself, the index stays at 1,
    // where C now stands.
    auto it = std::find(m_updateList.begin(), m_updateList.end(), controller);
    if (it != m_updateList.end()) i = static_cast<std::size_t>(it - m_updateList.begin()) + 1;
  }
  // Resets what was applied last time, including controllers that have left the apply list since,
  // so a stopped animation does not leave its pose behind.
  for (anAnimationController* controller : m_appliedList) controller->Reset();
  m_appliedList.clear();
  for (std::size_t i = 0; i < m_applyList.size(); ++i) {
    anAnimationController* controller = m_applyList[i];
    controller->Apply();
    // Remembered so that the next update can reset it.
    m_appliedList.push_back(controller);
  }
  g_currentUpdatingActor = nullptr;
}

// Sorts upwards, so the highest priority is applied last, over the others. Only a strictly greater
// priority swaps, so equal ones keep the order in which they joined.
void anAnimationActor::SortControllerApplyList() {
  const std::size_t count = m_applyList.size();
  for (std::size_t pass = 1; pass < count; ++pass) {
    for (std::size_t i = 0; i + 1 < count; ++i) {
      if (m_applyList[i]->GetStoredPriority() > m_applyList[i + 1]->GetStoredPriority()) {
        std::swap(m_applyList[i], m_applyList[i + 1]);
      }
    }
  }
}

void anAnimationActor::ModifyControllerApplyList(anAnimationController* controller, bool add) {
  if (!add) {
    anActor_Remove(m_applyList, controller);
    return;
  }
  if (anActor_Contains(m_applyList, controller)) return;
  // Joins at the end and then sorts, so among equal priorities the newest is applied last. Removal
  // needs no sort, since it keeps the order.
  m_applyList.push_back(controller);
  SortControllerApplyList();
}

void anAnimationActor::ModifyControllerUpdateList(anAnimationController* controller, bool add) {
  if (!add) {
    anActor_Remove(m_updateList, controller);
  } else if (!anActor_Contains(m_updateList, controller)) {
    m_updateList.push_back(controller);
  }
}

anAnimationController* anAnimationActor::GetController(const qorString& name) const {
  const short index = GetControllerIndex(name);
  return index < 0 ? nullptr : m_controllers[static_cast<std::size_t>(index)];
}

short anAnimationActor::GetControllerIndex(const qorString& name) const {
  for (std::size_t i = 0; i < m_controllers.size(); ++i) {
    // The first match wins when several controllers share a name.
    if (m_controllers[i]->GetName() == name) return static_cast<short>(i);
  }
  return -1;
}

short anAnimationActor::GetControllerIndex(const anAnimationController* controller) const {
  for (std::size_t i = 0; i < m_controllers.size(); ++i) {
    if (m_controllers[i] == controller) return static_cast<short>(i);
  }
  return -1;
}

// Nodes.

anAnimationActorNodeData* anAnimationActor::GetNodeData(const qorString& name) const {
  for (int i = 0; i < m_nodeCount; ++i) {
    if (m_nodes[i].GetName().GetString() == name) return &m_nodes[i];
  }
  return nullptr;
}

anAnimationActorNodeData* anAnimationActor::GetNodeData(const anNodeName& name) const {
  for (int i = 0; i < m_nodeCount; ++i) {
    if (m_nodes[i].GetName() == name) return &m_nodes[i];
  }
  return nullptr;
}

short anAnimationActor::GetNodeIndex(const qorString& name) const {
  return GetNodeIndex(GetNodeData(name));
}

short anAnimationActor::GetNodeIndex(const anAnimationActorNodeData* record) const {
  // A record of another actor lies outside this array and gives -1, as null does; CreateTemplate
  // relies on this for records without a parent.
  if (record == nullptr || record < m_nodes || record >= m_nodes + m_nodeCount) return -1;
  return static_cast<short>(record - m_nodes);
}

// Templates and embedded actors.

anAnimationActor_Template2* anAnimationActor::CreateTemplate() const {
  // Records the actor's layout so that the template constructor can build the same one again. The
  // caller owns the result.
  auto* layout = new anAnimationActor_Template2;
  layout->name.SetString(GetName());
  layout->prototype = m_prototype;
  layout->instanced = m_instanced;
  layout->controllerCount = static_cast<int>(m_controllers.size());
  constexpr int align = anAnimationActor_Template2::kStateAlignment;
  for (const anAnimationController* controller : m_controllers) {
    // Rounds up to the alignment: if it were 16, a state of 20 bytes would take 32. The
    // constructor steps by these rounded sizes.
    const int state = (controller->GetTemplateStateSize() + align - 1) / align * align;
    const int data = controller->GetTemplateDataSize();
    layout->entries.push_back({controller->GetSource(), state, data});
    layout->totalStateSize += state;
    layout->totalDataSize += data;
  }
  layout->data.resize(static_cast<std::size_t>(layout->totalDataSize));
  char* cursor = layout->data.data();
  for (std::size_t i = 0; i < m_controllers.size(); ++i) {
    // Written back to back in controller order, with the sizes stored in the entries, which is how
    // the constructor finds each part again.
    m_controllers[i]->GetTemplateData(cursor);
    cursor += layout->entries[i].dataSize;
  }
  for (int i = 0; i < m_nodeCount; ++i) layout->parentIndex.push_back(GetNodeIndex(m_nodes[i].parent));
  return layout;
}

void anAnimationActor::DetachPrototype() {
  // No use is given back, and the destructor then leaves the prototype alone. Records without a
  // scene node of their own draw nothing from here on, as their neutral record is gone.
  m_prototype = nullptr;
  for (int i = 0; i < m_nodeCount; ++i) m_nodes[i].neutral = nullptr;
}

void anAnimationActor::DetachSource(const anAnimationSource* source) {
  for (anAnimationController* controller : m_controllers) {
    // Goes through the whole list, since several controllers may share one source.
    if (controller->GetSource() == source) controller->DetachSource();
  }
}

void anAnimationActor::SetEmbedData(EmbedData* data) {
  // The actor owns the record. Setting the one it already holds must not delete it.
  if (data != m_embedData) delete m_embedData;
  m_embedData = data;
}

void anAnimationActor::BuildEmbedded() {
  if (m_embedData == nullptr) return;
  // An actor that is built already (one written and kept its names) is not built again.
  if (m_prototype != nullptr) {
    SetEmbedData(nullptr);
    return;
  }
  // Refers into the record, so the record may be dropped only at the very end.
  const EmbedData& embed = *m_embedData;
  anAnimationPrototype* prototype = anAnimationManager::FindPrototype(embed.prototypeName);
  if (prototype == nullptr) {
    anAnimationManager::FileLoadError(
        qorFormatString("Embedded actor %s could not find prototype %s\n", GetName(), embed.prototypeName.c_str())
            .c_str());
    prototype = new anAnimationPrototype;
    prototype->SetName(embed.prototypeName.c_str());
    // The mark lets the destructor delete this prototype with its last user. The cube gives the
    // actor something to show in place of the missing model.
    prototype->SetSubstitute(true);
    gxxMeshPrimitives::CreateCube(kSubstituteCubeSize, kSubstituteCubeOptions)->SetParent(prototype, kLastChild);
  }
  CreateFromPrototype(prototype, false, nullptr);
  // The set comes before the search for the source below, which looks only through registered
  // controllers; a missing set therefore usually reports a missing source as well.
  if (anAnimationSourceSet* set = anAnimationManager::FindSourceSet(embed.sourceSetName)) {
    RegisterAnimation(set);
  } else {
    anAnimationManager::FileLoadError(
        qorFormatString("Embedded actor %s could not find source set %s\n", GetName(), embed.sourceSetName.c_str())
            .c_str());
  }
  if (anAnimationController* controller = GetController(embed.sourceName)) {
    controller->SetPlaying(true);
    controller->SetTime(embed.startTime);
  } else {
    anAnimationManager::FileLoadError(
        qorFormatString("Embedded actor %s could not find source %s\n", GetName(), embed.sourceName.c_str()).c_str());
  }
  SetEmbedData(nullptr);
}

void anAnimationActor::SerialiseData(pkSerialiser& s) {
  const int version = anSerialiseLabelledInt(s, "Version\t", kVersion);
  if (version > kVersion) {
    anAnimationManager::FileLoadError(qorFormatString("Version mismatch in anAnimationActor: %s (data == %i, code "
                                                      "== %i)",
                                                      GetName(), version, kVersion)
                                          .c_str());
    // Data newer than this code is skipped as a whole. When reading, the names are dropped too, so
    // BuildEmbedded has nothing to build.
    s.SeekBlockEnd();
    if (s.Input()) SetEmbedData(nullptr);
    return;
  }
  // An actor written without names writes a placeholder record, which it does not keep.
  EmbedData placeholder{kNoEmbedData, "", "", 0.0f};
  EmbedData* record = m_embedData ? m_embedData : &placeholder;
  if (s.Input()) {
    SetEmbedData(new EmbedData);
    // Must be set again: the old record, to which this pointed, has just been deleted.
    record = m_embedData;
  }
  anActor_SerialiseString(s, "Prototype Name\t", record->prototypeName);
  anActor_SerialiseString(s, "SourceSet Name\t", record->sourceSetName);
  anActor_SerialiseString(s, "Source Name\t", record->sourceName);
  s.TextFormatting("Source Name\t");
  s.Serialise(record->startTime);
  s.TextNewLine();
  // The node copies made from the prototype are never written: the children wait under a holder.
  gxSceneNode holder;
  while (gxSceneNode* child = GetFirstChild()) child->SetParent(&holder, kLastChild);
  // The children return in the same order, as each is taken from the front and added at the end.
  gxSceneNode::SerialiseData(s);
  while (gxSceneNode* child = holder.GetFirstChild()) child->SetParent(this, kLastChild);
}

void anAnimationActor::CloneData(gxSceneNode& target) const {
  gxSceneNode::CloneData(target);
  auto* copy = dynamic_cast<anAnimationActor*>(&target);
  if (copy == nullptr) return;
  // Node copies come from the prototype, not from this actor, and the copy is not instanced even
  // if this actor is. Controllers are not copied.
  if (m_prototype) copy->CreateFromPrototype(m_prototype, false, nullptr);
  if (m_embedData) {
    auto* embed = new EmbedData(*m_embedData);
    // The copy gets a record of its own, with the prototype and set names passed through
    // anCopyName; the source name and start time stay as they are.
    embed->prototypeName = anCopyName(embed->prototypeName.c_str());
    embed->sourceSetName = anCopyName(embed->sourceSetName.c_str());
    copy->SetEmbedData(embed);
  }
  copy->m_updateSuspended = m_updateSuspended;
}

void anAnimationActor::Optimise(gxSceneOptimiserInfo& info) {
  const unsigned int options = anOptimiseKeepingStructure(*this, info, false);
  if (!(options & kBoundingOptions)) return;
  // An actor that still holds names may not be built yet, so its bounds come from the named
  // prototype; if that is not found, they stay as they are.
  if (m_embedData) {
    if (const anAnimationPrototype* prototype = anAnimationManager::FindPrototype(m_embedData->prototypeName)) {
      SetBoundingVolumeTree(prototype->GetBoundingVolumeTree());
      SetBoundingVolume(prototype->GetBoundingVolumeTree());
    }
  } else {
    SetBoundingVolume(GetBoundingVolumeTree());
  }
}
