/*
 * Helpers that rename copied scene nodes and optimise a node without flattening it. One option bit
 * in the scene graph's default clone options drives both naming functions.
 */
#include "animation/AN_SceneNodeCopy.h"

#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneOptimiser.h"

namespace {

constexpr unsigned int kStructureOptions =
    gxOptimise_FlattenTransform | gxOptimise_FlattenRotation | gxOptimise_FlattenScale;

}  // namespace

bool anCopiesAreRenamed() {
  return (gxSceneNode::GetDefaultCloneOptions() & anCloneOptionRenameCopies) != 0;
}

qorString anCopyName(const char* name) {
  qorString copy = name;
  if (anCopiesAreRenamed()) copy += anCopySuffix;
  return copy;
}

void anRenameCopy(gxSceneNode& copy) {
  if (!anCopiesAreRenamed()) return;
  const qorString name = anCopyName(copy.GetName());
  copy.SetName(name.c_str());
}

unsigned int anOptimiseKeepingStructure(gxSceneNode& node, gxSceneOptimiserInfo& info, bool always) {
  gxSceneOptimiserInfo copy = info;
  if (always || (copy.flags & gxOptimise_FlattenTransform)) copy.flags &= ~kStructureOptions;
  // The qualified name calls the base version directly, so a derived Optimise that calls this
  // helper does not re-enter itself.
  node.gxSceneNode::Optimise(copy);
  info.description = copy.description;
  return copy.flags;
}
