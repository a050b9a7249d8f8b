// Plays a procedural source: applies the translation and rotation game code set this frame to the source's
// node by the source's modes, weighted by the controller's weight, and puts the node back each frame.
#pragma once
#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class anAnimationActorNodeData;
class anAnimationProcedural;

class anAnimationControllerProcedural : public anAnimationController {
 public:
  // Translation zero, rotation identity, priority 1.0, stopped. Either record may be null.
  anAnimationControllerProcedural(anAnimationProcedural* source, anAnimationActor* actor,
                                  anAnimationActorNodeData* target, anAnimationActorNodeData* reference);

  int GetTemplateStateSize() const override { return static_cast<int>(sizeof(anAnimationControllerProcedural)); }
  // Two signed 16-bit record indices (-1 for none): target, then reference.
  int GetTemplateDataSize() const override { return 4; }
  void GetTemplateData(char* out) const override;
  // Only the weight tween moves: the controller keeps no time.
  void Update(float dt) override;
  void Apply() override;
  // The node's rest rotation and translation, each unless its mode is 1.
  void Reset() override;

  void SetTranslation(const mlVector3D& t) { m_translation = t; }
  void SetRotation(const mlQuaternion& r) { m_rotation = r; }
  // rotation = q × rotation, normalised.
  void Add(const mlQuaternion& q);
  const mlVector3D& GetTranslation() const { return m_translation; }
  const mlQuaternion& GetRotation() const { return m_rotation; }
  anAnimationActorNodeData* GetTargetRecord() const { return m_target; }
  anAnimationActorNodeData* GetReferenceRecord() const { return m_reference; }

 private:
  const anAnimationProcedural* Procedural() const;
  void ApplyTranslation(float w) const;
  void ApplyRotation(float w);

  mlVector3D m_translation = mlVector3D(0.0f, 0.0f, 0.0f);
  mlQuaternion m_rotation = mlQuaternionIdentity;
  anAnimationActorNodeData* m_target;
  anAnimationActorNodeData* m_reference;
};
