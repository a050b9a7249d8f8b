// The parts of a scene-node block that are not the node's own class: the transform, the "BoundingVolume"
// block, node creation from the next block by class name, and the report on scene data that cannot be used.
#pragma once

class mlTransform;
class pkSerialiser;
class gxBoundingVolume;
class gxSceneNode;

// Bits of the binary transform mask: the parts that are the identity and therefore not stored.
enum : unsigned {
  gxTransformMask_NoTranslation = 0x1,
  gxTransformMask_NoRotation = 0x2,
  gxTransformMask_NoScale = 0x4,
  gxTransformMask_Identity = 0x7,
};
unsigned gxInternal_GetTransformIdentityMask(const mlTransform& transform);

// Text: "position", "rotation" and "scale" at precision (10, 6); binary: the mask byte and what it leaves.
void gxSerialiseTransform(pkSerialiser& s, mlTransform& transform);
// Reading: a negative radius gives the zero volume, the infinite radius or more the infinite one.
void gxSerialiseBoundingVolume(pkSerialiser& s, gxBoundingVolume& volume);

// A new node read from the next block, or null (the block skipped) when its class is not registered. An
// empty block type is fatal, and so is a block nested deeper than gxSceneNodeReadDepthLimit.
gxSceneNode* gxInternal_CreateSceneNodeFromSerialiser(pkSerialiser& s);
inline constexpr int gxSceneNodeReadDepthLimit = 128;

// One debug line naming the file, the offset and the check that failed, then the fatal error.
[[noreturn]] void gxInternal_SceneDataFault(pkSerialiser& s, const char* check);
