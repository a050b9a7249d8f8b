/*
 * Moves one transform between a scene node, a record in memory and the serialiser. The flags go
 * through the stream first and decide which float groups follow, so a record to be written needs
 * its flags set by SetTransform beforehand. On input a group whose flag is clear is not touched,
 * and a fresh record therefore keeps zero or the identity there.
 */
#include "game/effects/worldplaced/GM_DDEFileWPE_SubNode.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Transform.h"
#include "game/effects/datadriven/GM_DDEFileFX.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <cmath>

namespace {
bool Near(float a, float b) {
  return std::fabs(a - b) < gmDDEFileWPE_SubNode::c_tolerance;
}
}  // namespace

void gmDDEFileWPE_SubNode::Serialise(pkSerialiser& s) {
  s.TextLabel("Flags").Serialise(flags).TextNewLine();
  if (flags & c_positionStored) {
    float p[3] = {position.x, position.y, position.z};
    gmSerialiseFloats(s, p, 3);
    if (s.Input()) position = mlVector3D(p[0], p[1], p[2]);
  }
  if (flags & c_orientationStored) {
    float q[4] = {orientation.w, orientation.x, orientation.y, orientation.z};
    gmSerialiseFloats(s, q, 4);
    if (s.Input()) orientation = mlQuaternion(q[0], q[1], q[2], q[3]);
  }
}

void gmDDEFileWPE_SubNode::SetTransform(const mlVector3D& p, const mlQuaternion& q) {
  position = p;
  orientation = q;
  flags = 0;
  // The flags only judge the values, which stay exact in the record: an x of 0.00005 counts as
  // zero, while 0.0002 stores all three components.
  if (!Near(p.x, 0.0f) || !Near(p.y, 0.0f) || !Near(p.z, 0.0f)) flags |= c_positionStored;
  const bool identity = Near(q.w, 1.0f) && Near(q.x, 0.0f) && Near(q.y, 0.0f) && Near(q.z, 0.0f);
  // (-1, 0, 0, 0) is the identity rotation as well, so it is left out of the file and a fresh
  // record reads it back as (1, 0, 0, 0).
  const bool negated = Near(q.w + 1.0f, 0.0f) && Near(q.x, 0.0f) && Near(q.y, 0.0f) && Near(q.z, 0.0f);
  if (!identity && !negated) flags |= c_orientationStored;
}

void gmDDEFileWPE_SubNode::SetTransform(const gxSceneNode* node) {
  const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  if (transform == nullptr) {
    flags = 0;
    position = mlVector3D(0.0f, 0.0f, 0.0f);
    orientation = mlQuaternionIdentity;
    return;
  }
  SetTransform(transform->GetTranslation(), transform->GetRotation());
}

void gmDDEFileWPE_SubNode::SetTransformTree(const gxSceneNode* node) {
  SetTransform(gxSceneUtil::GetWorldSpacePosition(node), gxSceneUtil::GetWorldSpaceOrientation(node));
}

bool gmDDEFileWPE_SubNode::CompareTransformEqual(const gmDDEFileWPE_SubNode* other) const {
  const mlVector3D& p = other->position;
  if (!Near(position.x, p.x) || !Near(position.y, p.y) || !Near(position.z, p.z)) return false;
  const mlQuaternion& q = other->orientation;
  const mlQuaternion& o = orientation;
  if (Near(o.w, q.w) && Near(o.x, q.x) && Near(o.y, q.y) && Near(o.z, q.z)) return true;
  // All four signs must flip together, since a quaternion with only some components negated is a
  // different rotation.
  return Near(o.w, -q.w) && Near(o.x, -q.x) && Near(o.y, -q.y) && Near(o.z, -q.z);
}
