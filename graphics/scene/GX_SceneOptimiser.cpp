/*
 * Runs a node's virtual Optimise with an info that carries the flags in and the geometry
 * description out; both are set first, as the info has no defaults.
 */
#include "graphics/scene/GX_SceneOptimiser.h"

#include "graphics/scene/GX_SceneNode.h"

void gxSceneOptimiser::Optimise(gxSceneNode* node, unsigned int flags, gxGeometryDescription* out) {
  gxSceneOptimiserInfo info;
  info.flags = flags;
  gxGeometryDescriptionReset(info.description);
  node->Optimise(info);
  if (out != nullptr) *out = info.description;
}

void gxSceneOptimiser::OptimiseTree(gxSceneNode* node, unsigned int flags) {
  Optimise(node, flags | gxOptimise_Recurse, nullptr);
}
