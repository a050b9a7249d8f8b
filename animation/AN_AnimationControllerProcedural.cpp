/*
 * Turns a stored translation and rotation into a change of one record's local transform, with the
 * source's two modes choosing the frame and whether a value replaces or adds to what is there.
 * Apply does the translation first and the rotation second, both blended by the controller's
 * weight, and Reset copies the neutral record's values back. The additive modes build on whatever
 * the transform holds, so Reset has to run between two applies or the offsets pile up.
 */
#include "animation/AN_AnimationControllerProcedural.h"

#include "animation/AN_ActorNodeUtil.h"
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationProcedural.h"
#include "animation/AN_TemplateIndices.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_SceneUtil.h"

namespace {

constexpr float kProceduralPriority = 1.0f;
// Mode 128 turns by a quarter turn about y between the world and reference frames.
constexpr float kQuarterTurn = 1.5707964f;

// kModeReferenceTurn is not listed because its case takes the scene root itself and never asks for
// a parent frame.
bool anProcedural_IsWorldMode(int mode) {
  return mode == anAnimationProcedural::kModeAddWorld || mode == anAnimationProcedural::kModeSetWorld;
}

// The frame the actor's world transforms are taken in: its scene, or the root of its tree.
const gxSceneNode* anProcedural_SceneRoot(const anAnimationActor* actor) {
  // The cast only satisfies GetSceneNodeRoot's parameter; the node goes back out as const.
  const gxSceneNode* scene = actor->GetScene();
  return scene != nullptr ? scene : gxSceneUtil::GetSceneNodeRoot(const_cast<anAnimationActor*>(actor));
}

// The transform of the record's parent frame in the actor's frame or the world's. A root record has the
// actor itself as its parent frame.
void anProcedural_ParentFrame(mlTransform& out, const anAnimationActor* actor, const anAnimationActorNodeData* record,
                              bool world) {
  const gxSceneNode* frame = world ? anProcedural_SceneRoot(actor) : actor;
  if (record->parent != nullptr) {
    actor->BuildTransform(out, record->parent, frame);
  } else {
    gxSceneUtil::BuildTransform(out, actor, frame);
  }
}

}  // namespace

anAnimationControllerProcedural::anAnimationControllerProcedural(anAnimationProcedural* source, anAnimationActor* actor,
                                                                 anAnimationActorNodeData* target,
                                                                 anAnimationActorNodeData* reference)
    : anAnimationController(source, actor), m_target(target), m_reference(reference) {
  SetPriority(kProceduralPriority);
}

// The downcast holds because the constructor accepts no other kind of source. Apply and Reset
// still test the result for null.
const anAnimationProcedural* anAnimationControllerProcedural::Procedural() const {
  return static_cast<const anAnimationProcedural*>(GetSource());
}

void anAnimationControllerProcedural::GetTemplateData(char* out) const {
  anWriteTemplateIndex(out, 0, GetActor()->GetNodeIndex(m_target));
  // The second argument is a byte offset: the target's 16-bit index fills bytes 0 and 1, so the
  // reference starts at 2 and the total is the 4 that GetTemplateDataSize returns.
  anWriteTemplateIndex(out, 2, GetActor()->GetNodeIndex(m_reference));
}

void anAnimationControllerProcedural::Add(const mlQuaternion& q) {
  // The new turn goes on the left, the side ApplyRotation uses for turns about outer axes.
  // Normalising after each product keeps rounding errors from building up over many calls.
  m_rotation = q * m_rotation;
  m_rotation.Normalise();
}

void anAnimationControllerProcedural::Update(float dt) {
  // While the controller is stopped the weight tween stands still too.
  if (IsPlaying()) UpdateTween(dt);
}

void anAnimationControllerProcedural::Apply() {
  if (m_target == nullptr || Procedural() == nullptr) return;
  const float w = GetWeight();
  ApplyTranslation(w);
  ApplyRotation(w);
}

void anAnimationControllerProcedural::ApplyTranslation(float w) const {
  const int mode = Procedural()->translationMode;
  const mlVector3D current = m_target->transform.GetTranslation();
  mlVector3D v;
  switch (mode) {
    case anAnimationProcedural::kModeSetLocal:
      v = m_translation;
      break;
    case anAnimationProcedural::kModeAddLocal:
      // The offset is given along the node's own axes, but a local translation is stored along the
      // parent's, so the node's transform converts it.
      v = m_target->transform.TransformVector(m_translation);
      break;
    case anAnimationProcedural::kModeAddActor:
    case anAnimationProcedural::kModeSetActor:
    case anAnimationProcedural::kModeAddWorld:
    case anAnimationProcedural::kModeSetWorld: {
      mlTransform parent;
      anProcedural_ParentFrame(parent, GetActor(), m_target, anProcedural_IsWorldMode(mode));
      // For the set modes this gives the local position that puts the node at the wanted point:
      // with an unturned parent at x = 10, a wanted x of 12 becomes a local x of 2.
      v = parent.TransformPointInverse(m_translation);
      break;
    }
    default:
      // kModeNone ends here, leaving the translation as it was.
      return;
  }
  // With a current x of 2, a value of 6 and weight 0.25, a set mode moves a quarter of the way to
  // 3, while an add mode adds a quarter of the value and gives 3.5.
  if (mode == anAnimationProcedural::kModeSetLocal || mode == anAnimationProcedural::kModeSetActor ||
      mode == anAnimationProcedural::kModeSetWorld) {
    m_target->transform.SetTranslation(w == 1.0f ? v : mlInterpolate(w, current, v));
  } else {
    m_target->transform.SetTranslation(w == 1.0f ? current + v : current + w * v);
  }
}

// Not const, unlike ApplyTranslation, because kModeReferenceTurn writes m_rotation.
void anAnimationControllerProcedural::ApplyRotation(float w) {
  const int mode = Procedural()->rotationMode;
  const mlQuaternion current = m_target->transform.GetRotation();
  mlQuaternion result;
  switch (mode) {
    case anAnimationProcedural::kModeSetLocal:
      result = w == 1.0f ? m_rotation : mlQuaternionInterpolate(w, current, m_rotation, 0);
      break;
    case anAnimationProcedural::kModeAddLocal:
      // Multiplying on the right turns about the node's own axes. A partial weight shortens the
      // turn itself, starting from identity, before it is added.
      result = current * (w == 1.0f ? m_rotation : mlQuaternionInterpolateFromIdentity(w, m_rotation));
      break;
    case anAnimationProcedural::kModeSetActor:
    case anAnimationProcedural::kModeSetWorld: {
      mlTransform parent;
      anProcedural_ParentFrame(parent, GetActor(), m_target, anProcedural_IsWorldMode(mode));
      mlQuaternion p = parent.GetRotation();
      // Negating w alone gives the negated conjugate, which for a unit quaternion is the same
      // rotation as the inverse. A quarter turn about y, w 0.707 and y 0.707, becomes w -0.707 and
      // y 0.707, a quarter turn the other way.
      p.w = -p.w;
      // The parent's inverse times the wanted rotation leaves the local rotation that reaches it.
      const mlQuaternion x = p * m_rotation;
      result = w == 1.0f ? x : mlQuaternionInterpolate(w, current, x, 0);
      break;
    }
    case anAnimationProcedural::kModeAddActor:
    case anAnimationProcedural::kModeAddWorld: {
      mlTransform parent;
      anProcedural_ParentFrame(parent, GetActor(), m_target, anProcedural_IsWorldMode(mode));
      // With a scale left in, the vector part could change length and would no longer form a unit
      // quaternion with w.
      parent.SetScale(1.0f);
      const mlVector3D axis = parent.TransformVectorInverse(mlVector3D(m_rotation.x, m_rotation.y, m_rotation.z));
      // The angle sits in w and is the same in either frame, so only the axis part is converted.
      // The result multiplies from the left, as a turn about the parent's axes.
      const mlQuaternion turned(m_rotation.w, axis.x, axis.y, axis.z);
      result = (w == 1.0f ? turned : mlQuaternionInterpolateFromIdentity(w, turned)) * current;
      break;
    }
    case anAnimationProcedural::kModeReferenceTurn: {
      if (m_reference == nullptr) return;
      mlQuaternion a;
      GetActor()->BuildQuaternion(a, anProcedural_SceneRoot(GetActor()), m_target);
      mlQuaternion b;
      anActorNodeUtil::BuildQuaternion(b, m_target, m_reference);
      // Overwrites what SetRotation or Add stored, so in this mode GetRotation returns the fixed
      // quarter turn after an apply.
      m_rotation = mlQuaternion(mlAxis::Y, kQuarterTurn);
      const mlQuaternion y = (a * m_rotation) * b;
      result = current * (w == 1.0f ? y : mlQuaternionInterpolateFromIdentity(w, y));
      break;
    }
    default:
      return;
  }
  m_target->transform.SetRotation(result);
}

void anAnimationControllerProcedural::Reset() {
  if (m_target == nullptr || m_target->neutral == nullptr || Procedural() == nullptr) return;
  const mlTransform& rest = m_target->neutral->transform;
  // Apply leaves a part alone when its mode is kModeNone, so restoring it here would wipe out a
  // value that came from elsewhere. Scale is not touched by either method.
  if (Procedural()->rotationMode != anAnimationProcedural::kModeNone)
    m_target->transform.SetRotation(rest.GetRotation());
  if (Procedural()->translationMode != anAnimationProcedural::kModeNone) {
    m_target->transform.SetTranslation(rest.GetTranslation());
  }
}
