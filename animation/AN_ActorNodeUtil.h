// Two node records of one actor related to each other: a's transform, rotation or origin in b's frame,
// found by climbing both records to their common ancestor.
#pragma once

class anAnimationActorNodeData;
class mlQuaternion;
class mlTransform;
class mlVector3D;

class anActorNodeUtil {
 public:
  static void BuildTransform(mlTransform& out, const anAnimationActorNodeData* a, const anAnimationActorNodeData* b);
  static void BuildQuaternion(mlQuaternion& q, const anAnimationActorNodeData* a, const anAnimationActorNodeData* b);
  static void BuildTranslation(mlVector3D& v, const anAnimationActorNodeData* a, const anAnimationActorNodeData* b);
};
