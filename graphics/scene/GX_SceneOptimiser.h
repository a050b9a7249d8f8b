// The entry point of the optimisation that follows loading: each node class does its part in its virtual
// Optimise, driven by a word of option flags (flattening transforms, tree bounds, dropping names).
#pragma once
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_GeometryDescription.h"

class gxSceneNode;

// Option flags handled by every node; other bits belong to subclasses.
enum : unsigned {
  gxOptimise_Recurse = 0x1,
  gxOptimise_FlattenTransform = 0x4,
  // Nodes that bound their own content rebuild their volume; with the second flag only a volume that is
  // not a finite sphere.
  gxOptimise_NodeBounds = 0x8,
  gxOptimise_NodeBoundsWhenNotSphere = 0x80000,
  gxOptimise_TreeBounds = 0x4000,
  gxOptimise_ResetTreeBounds = 0x100000,
  gxOptimise_DropUnregisteredNames = 0x200000,
  gxOptimise_FlattenRotation = 0x400000,
  gxOptimise_FlattenScale = 0x800000,
  gxOptimise_KeepTransform = 0x20000000,
};

class gxSceneOptimiserInfo {
 public:
  // Whether a node whose volume is `volume` rebuilds it from its content.
  bool RebuildsNodeBounds(const gxBoundingVolume& volume) const {
    return (flags & gxOptimise_NodeBounds) != 0 ||
           ((flags & gxOptimise_NodeBoundsWhenNotSphere) != 0 && !volume.IsSphere());
  }

  unsigned int flags;
  gxGeometryDescription description;
};

class gxSceneOptimiser {
 public:
  // Optimises the node with the flags; the geometry the node reports goes to `out` when it is not null.
  static void Optimise(gxSceneNode* node, unsigned int flags, gxGeometryDescription* out);
  // The same over the whole subtree.
  static void OptimiseTree(gxSceneNode* node, unsigned int flags);
};
