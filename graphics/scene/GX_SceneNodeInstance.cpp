/*
 * Places a shared, reference-counted prototype tree in a scene through a single node. Reading or
 * cloning gives the node its prototype through one common step, which takes a reference and
 * installs a cull behaviour built on that prototype. Optimising bounds the prototype's tree and
 * copies the result to the instance, while the instance's own transform is never flattened.
 * Whoever replaces a prototype must first release the old one.
 */
#include "graphics/scene/GX_SceneNodeInstance.h"

#include "files/PK_Directory.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_SceneNodeInstanceCullBehaviour.h"
#include "graphics/scene/GX_SceneNodeInstanceCullNotify.h"
#include "graphics/scene/GX_SceneNodePrototype.h"
#include "graphics/scene/GX_SceneNodeSerialisationState.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_Serialise.h"

namespace {

constexpr const char* kPrototypeLabel = "Prototype\t";
// Flattening flags an instance never passes on: its transform stays out of the shared prototype.
constexpr unsigned int kFlattenFlags =
    gxOptimise_FlattenTransform | gxOptimise_FlattenRotation | gxOptimise_FlattenScale;
// What an instance keeps of the caller's flags when it bounds its prototype's tree.
constexpr unsigned int kPrototypeBoundsKeptFlags = 0x8 | 0x80000;
constexpr unsigned int kPrototypeBoundsFlags = gxOptimise_TreeBounds | gxOptimise_Recurse;
constexpr float kNoPrototypeRadius = 1.0f;

// The directory of the file being read, with its "/": the instance's prototype names are relative to it.
qorString FileDirectory(const qorString& fileName) {
  // The last character goes before the slash search, so "a/b/" yields "a/"; a path with no other
  // slash yields an empty directory.
  qorString path = pkDirectory::Simplify(fileName);
  if (path.empty()) return path;
  path.pop_back();
  const std::size_t slash = path.rfind('/');
  return slash == qorString::npos ? qorString() : path.substr(0, slash + 1);
}

}  // namespace

gxSceneNodeInstanceCullNotify* g_gxSceneNodeInstanceCullNotify = nullptr;

gxSceneNodeInstance::~gxSceneNodeInstance() {
  // The cull behaviour was built on the prototype, so it is removed before the reference is given
  // up.
  SetCullBehaviour(nullptr, kBehaviourBound);
  if (m_prototype) m_prototype->Release();
}

void gxSceneNodeInstance::TakePrototype(gxSceneNodePrototype* prototype) {
  // Overwrites the pointer without releasing what it held, and needs a non-null argument; callers
  // deal with both first.
  m_prototype = prototype;
  prototype->AddReference();
  SetCullBehaviour(new gxSceneNodeInstanceCullBehaviour(prototype), kBehaviourBound);
  SetFlags(GetFlags() | kNodeRenderable);
}

void gxSceneNodeInstance::Cull() {
  // Held in a local so that start and end reach the same object even if the global changes during
  // the walk.
  gxSceneNodeInstanceCullNotify* notify = g_gxSceneNodeInstanceCullNotify;
  if (notify) notify->CullStart(this);
  gxSceneNode::Cull();
  if (notify) notify->CullEnd(this);
}

void gxSceneNodeInstance::Optimise(gxSceneOptimiserInfo& info) {
  // Flags are edited on a copy, so the caller's flattening options still apply to other nodes;
  // only the description is handed back at the end.
  gxSceneOptimiserInfo copy = info;
  copy.flags &= ~kFlattenFlags;
  if (copy.flags & gxOptimise_TreeBounds) {
    gxSceneNode* root = m_prototype ? m_prototype->GetRoot() : nullptr;
    if (root) {
      {
        gxSceneNodePrototype::Visit visit(*m_prototype);
        // From the caller's flags only 0x8 and 0x80000 survive, joined by tree bounds and
        // recursion, so no other optimisation touches the shared tree.
        gxSceneOptimiser::Optimise(root, (copy.flags & kPrototypeBoundsKeptFlags) | kPrototypeBoundsFlags, nullptr);
      }
      gxBoundingVolume volume = root->GetBoundingVolumeTree();
      // The root's volume is in the root's own space; its local transform brings it into the
      // instance's space, and a null transform means identity.
      volume.Transform(root->GetLocalToParentTransform() ? *root->GetLocalToParentTransform() : mlTransformIdentity);
      SetBoundingVolume(volume);
      SetBoundingVolumeTree(volume);
    } else {
      // With no prototype or no root, a sphere of radius 1 at the origin stands in for the bounds.
      const gxBoundingVolume unit(mlVector3D(0.0f, 0.0f, 0.0f), kNoPrototypeRadius);
      SetBoundingVolume(unit);
      SetBoundingVolumeTree(unit);
    }
  }
  gxSceneNode::Optimise(copy);
  info.description = copy.description;
}

void gxSceneNodeInstance::SerialiseData(pkSerialiser& s) {
  const bool connection = gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress;
  // Cleared while this node's data and any prototype load are handled, then put back as found, so
  // nested instances restore their caller's value.
  gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress = false;
  gxSerialiseVersion(s, kInstanceVersion, kVersionAtMost);
  s.TextFormatting(kPrototypeLabel);
  // A local copy serves both directions: writing sends the member's text, while reading fills the
  // local and leaves the member alone.
  qorString name = m_prototypeName;
  s.StringData(name);
  if (s.Input()) {
    gxPrototypeArchive* archive = gxPrototypeArchive::GetInstance();
    if (archive == nullptr) gxInternal_SceneDataFault(s, "an instance is read with no prototype archive");
    // Names are relative to the file being read: a file in "a/" that names "b" looks up "a/b".
    const qorString key = FileDirectory(s.FileName()) + name;
    gxSceneNodePrototype* prototype = archive->FindPrototype(key);
    if (prototype == nullptr) {
      prototype = archive->LoadPrototype(key);
      if (prototype) {
        // A newly loaded prototype gets this reference on entering the archive, besides the one
        // the instance takes below; one already found there gets only the instance's.
        prototype->AddReference();
        archive->EnterPrototype(key, prototype);
      }
    }
    if (prototype == nullptr) {
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gxSceneNodeInstance: no prototype \"%s\"\n", key.c_str()));
      gxInternal_SceneDataFault(s, "an instance names a prototype that does not load");
    }
    if (m_prototype) m_prototype->Release();
    TakePrototype(prototype);
    m_prototypeName.clear();
    SetName(nullptr);
  }
  s.TextNewLine();
  gxSceneNode::SerialiseData(s);
  gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress = connection;
}

void gxSceneNodeInstance::CloneData(gxSceneNode& target) const {
  gxSceneNode::CloneData(target);
  auto* instance = dynamic_cast<gxSceneNodeInstance*>(&target);
  // A target of another class keeps just the base node data.
  if (instance == nullptr) return;
  if (instance->m_prototype) instance->m_prototype->Release();
  instance->m_prototype = nullptr;
  instance->m_prototypeName.clear();
  instance->SetName(nullptr);
  // The clone shares the prototype instead of copying its tree, and gets its own cull behaviour in
  // place of any that the base copy left.
  if (m_prototype) instance->TakePrototype(m_prototype);
}
