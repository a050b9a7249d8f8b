/*
 * Owns a shared subtree and guards walks through it. The Visit object sets m_visiting for its
 * lifetime, so a second Visit on the same prototype before the first ends is fatal.
 */
#include "graphics/scene/GX_SceneNodePrototype.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_SceneNode.h"

unsigned int gxSceneNodePrototype::s_defaultOptimiserOptions = 0x203;

gxSceneNodePrototype::gxSceneNodePrototype(gxSceneNode* root) : m_root(root) {
  // A root named "tree" gives "proto_tree"; a null root leaves the name empty until SetName.
  if (root) m_name = qorString(c_prototypeNamePrefix) + root->GetName();
}

gxSceneNodePrototype::~gxSceneNodePrototype() {
  // Leaves the archive before the subtree goes, so no lookup there finds a prototype with a
  // deleted root.
  if (gxPrototypeArchive* archive = gxPrototypeArchive::GetInstance()) archive->RemoveEntry(m_name, this);
  delete m_root;
}

gxSceneNode* gxSceneNodePrototype::ReplaceRoot(gxSceneNode* root) {
  gxSceneNode* previous = m_root;
  m_root = root;
  return previous;
}

gxSceneNodePrototype::Visit::Visit(gxSceneNodePrototype& prototype) : m_prototype(prototype) {
  if (prototype.m_visiting) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxSceneNodePrototype: prototype \"%s\" instances itself\n", prototype.m_name.c_str()));
    qorFatalErrorMinimal();
  }
  prototype.m_visiting = true;
}

gxSceneNodePrototype::Visit::~Visit() {
  m_prototype.m_visiting = false;
}
