/*
 * Reads and writes the shared parts of a scene node block, with the same code for both directions:
 * values are loaded into locals, passed through the serialiser, and stored back only on input.
 * Node creation peeks at the block's class name, asks the factory for an instance and lets it read
 * itself. A class the factory does not know is skipped and its name recorded, while data that
 * cannot be used ends in gxInternal_SceneDataFault.
 */
#include "graphics/scene/GX_SceneNodeSerialise.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeSerialisationState.h"
#include "graphics/scene/GX_Serialise.h"

#include <memory>

namespace {

constexpr int kTransformDigits = 10;
constexpr int kTransformDecimals = 6;
constexpr int kBoundingVolumeVersion = 1;
constexpr int kBoundingVolumeTypeSphere = 1;

}  // namespace

// Compares exactly, so a nearly identical part is still stored in full. A rotation with w of -1
// turns nothing, yet counts as a rotation and is stored too.
unsigned gxInternal_GetTransformIdentityMask(const mlTransform& transform) {
  const mlVector3D& p = transform.GetTranslation();
  const mlQuaternion& q = transform.GetRotation();
  unsigned mask = 0;
  if (p.x == 0.0f && p.y == 0.0f && p.z == 0.0f) mask |= gxTransformMask_NoTranslation;
  if (q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) mask |= gxTransformMask_NoRotation;
  if (transform.GetScale() == 1.0f) mask |= gxTransformMask_NoScale;
  return mask;
}

void gxSerialiseTransform(pkSerialiser& s, mlTransform& transform) {
  mlVector3D translation = transform.GetTranslation();
  mlQuaternion rotation = transform.GetRotation();
  float scale = transform.GetScale();
  if (s.Binary()) {
    // A transform that only translates gives 0x2 | 0x4 = 0x6, so the byte 6 and the translation
    // are all that is written. On reading, the stored byte replaces this value.
    unsigned char mask = static_cast<unsigned char>(gxInternal_GetTransformIdentityMask(transform));
    s.Serialise(mask);
    if (s.Input()) {
      // Parts the mask leaves out must come back as the identity, not as what the caller's
      // transform held before.
      translation = mlVector3D(0.0f, 0.0f, 0.0f);
      rotation = mlQuaternionIdentity;
      scale = 1.0f;
    }
    if (!(mask & gxTransformMask_NoTranslation)) gxSerialise(s, translation);
    if (!(mask & gxTransformMask_NoRotation)) gxSerialise(s, rotation, nullptr);
    if (!(mask & gxTransformMask_NoScale)) s.Serialise(scale);
  } else {
    int digits = 0, decimals = 0;
    // Precision is state of the serialiser, so the caller's setting is kept and put back after the
    // three values.
    s.GetPrecision(digits, decimals);
    s.SetPrecision(kTransformDigits, kTransformDecimals);
    gxSerialiseNamedType(s, "position", translation);
    gxSerialiseNamedType(s, "rotation", rotation);
    gxSerialise(s, scale, "scale");
    s.SetPrecision(digits, decimals);
  }
  if (s.Input()) transform = mlTransform(rotation, translation, scale);
}

void gxSerialiseBoundingVolume(pkSerialiser& s, gxBoundingVolume& volume) {
  s.BeginBlock("BoundingVolume", nullptr);
  const int version = gxSerialiseVersion(s, kBoundingVolumeVersion, kVersionAtMost);
  bool hasVolume = true;
  s.TextFormatting("HasBoundingVolume\t");
  s.Serialise(hasVolume);
  s.TextNewLine();
  // A stored false or another version leaves `volume` as it came in, and the block is still closed
  // below.
  if (hasVolume && version == kBoundingVolumeVersion) {
    int type = kBoundingVolumeTypeSphere;
    s.TextFormatting("Type\t");
    s.Serialise(type);
    s.TextNewLine();
    mlVector3D centre = volume.GetSphereCentre();
    float radius = volume.GetSphereRadius();
    s.TextFormatting("Sphere Centre\t");
    gxSerialise(s, centre);
    s.TextNewLine();
    s.TextFormatting("Sphere Radius\t");
    s.Serialise(radius);
    s.TextNewLine();
    if (s.Input()) {
      // The radius alone decides the kind of volume: -1 gives zero, 2.5 a sphere about the centre.
      // A NaN fails both comparisons and ends as infinite.
      if (radius < 0.0f) {
        volume = gxBoundingVolume(gxBoundingVolumeType_Zero);
      } else if (radius < gxBoundingVolumeInfiniteRadius) {
        volume = gxBoundingVolume(centre, radius);
      } else {
        volume = gxBoundingVolume(gxBoundingVolumeType_Infinite);
      }
    }
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
}

gxSceneNode* gxInternal_CreateSceneNodeFromSerialiser(pkSerialiser& s) {
  const qorString type = s.PeekBlockType();
  if (type.empty()) {
    s.TraceState();
    gxInternal_SceneDataFault(s, "a scene node block has no class name");
  }
  gxSceneNode* node = gxSceneNodeFactory::CreateInstance(type.c_str());
  if (node == nullptr) {
    // Recorded before the block is skipped, so that the stream connection can name its placeholder
    // after the class.
    gxSceneNodeSerialisationState::classNameForLastUnsupportedNode = type;
    s.SkipBlock();
    return nullptr;
  }
  // Held here until its data is read: a fatal stop on the way unwinds through this frame and frees it.
  std::unique_ptr<gxSceneNode> held(node);
  // Every open block of the serialiser is an ancestor's, whether the tree is read recursively or node by node.
  if (s.GetIndent() >= gxSceneNodeReadDepthLimit)
    gxInternal_SceneDataFault(s, "scene node blocks are nested too deeply");
  // Reached with an indent of 127 at most, since 128 has already stopped the load.
  node->Serialise(s);
  return held.release();
}

void gxInternal_SceneDataFault(pkSerialiser& s, const char* check) {
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("scene data %s, offset %d: %s\n", s.FileName().c_str(), s.Tell(), check));
  qorFatalErrorMinimal();
}
