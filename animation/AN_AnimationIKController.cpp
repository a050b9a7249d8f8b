/*
 * Binds the limb described by an IK source to one actor's node records and hands it to the solver.
 * Both constructors fill the same m_data: one searches by name and measures bones, while the other
 * reads back a block in the layout GetTemplateData writes, with no search or measurement. Update
 * then copies the tweened weight into m_data, and Apply passes m_data to DoIK, so a frame's weight
 * counts only if Update runs before Apply. m_dataOkay keeps Apply from solving a limb with a
 * required record missing.
 */
#include "animation/AN_AnimationIKController.h"

#include "animation/AN_ActorNodeUtil.h"
#include "animation/AN_AnimationActor.h"
#include "animation/AN_TemplateIndices.h"
#include "foundation/maths/ML_Transform.h"

#include <cstring>

namespace {

constexpr float kIKPriority = 1.0f;
// Offsets in the template data.
constexpr int kUpperLengthOffset = 0;
constexpr int kLowerLengthOffset = 4;
constexpr int kFirstIndexOffset = 8;
// Ten two-byte indices follow the two floats, so the side byte sits at 8 + 10 * 2 = 28.
constexpr int kInverseOffset = 28;

// The last record whose rest-pose name is the text; null for an empty name or none.
anAnimationActorNodeData* anIK_FindRecord(const anAnimationActor* actor, const qorString& name) {
  if (name.empty()) return nullptr;
  anAnimationActorNodeData* found = nullptr;
  for (int i = 0; i < actor->GetNodeCount(); ++i) {
    if (actor->GetNodeData(i)->GetName().GetString() == name) found = actor->GetNodeData(i);
  }
  return found;
}

// a's distance from b in b's frame, in b's units.
float anIK_BoneLength(const anAnimationActorNodeData* a, const anAnimationActorNodeData* b) {
  // The name constructor measures before it acts on missing records, so a null record has to give
  // a length here.
  if (a == nullptr || b == nullptr) return 0.0f;
  mlTransform t;
  anActorNodeUtil::BuildTransform(t, a, b);
  // Dividing by the scale undoes its effect on the translation: a translation of length 6 at scale
  // 2 gives a bone length of 3.
  return t.GetTranslation().Magnitude() / t.GetScale();
}

// The template data's records in their order.
anAnimationActorNodeData* anAnimationIK::anIKData::*const kRecords[] = {
    &anAnimationIK::anIKData::base,
    &anAnimationIK::anIKData::root,
    &anAnimationIK::anIKData::child,
    &anAnimationIK::anIKData::subchild,
    &anAnimationIK::anIKData::effector,
    &anAnimationIK::anIKData::upVectorConstraint,
    &anAnimationIK::anIKData::subchildConstraint,
    &anAnimationIK::anIKData::overrideEffector,
    &anAnimationIK::anIKData::overrideUpVectorConstraint,
    &anAnimationIK::anIKData::overrideSubchildConstraint,
};

}  // namespace

anAnimationIKController::anAnimationIKController(anAnimationActor* actor, anAnimationIK* ik)
    : anAnimationController(ik, actor) {
  SetPlaying(true);
  SetPriority(kIKPriority);
  m_data.base = actor->GetNodeData(0);
  m_data.root = anIK_FindRecord(actor, ik->root);
  m_data.child = anIK_FindRecord(actor, ik->child);
  m_data.subchild = anIK_FindRecord(actor, ik->subchild);
  m_data.effector = anIK_FindRecord(actor, ik->effector);
  m_data.upVectorConstraint = anIK_FindRecord(actor, ik->upVectorConstraint);
  m_data.subchildConstraint = anIK_FindRecord(actor, ik->subchildConstraint);
  if (ik->hasOverride) {
    m_data.overrideEffector = anIK_FindRecord(actor, ik->overrideEffector);
    m_data.overrideUpVectorConstraint = anIK_FindRecord(actor, ik->overrideUpVectorConstraint);
    m_data.overrideSubchildConstraint = anIK_FindRecord(actor, ik->overrideSubchildConstraint);
  }
  m_data.subchildMode = ik->subchildMode;
  // The side detection below runs only with the required records present, so this check must come
  // before it. The lengths are measured either way.
  EvaluateDataOkay();
  m_data.upperLength = anIK_BoneLength(m_data.root, m_data.child);
  m_data.lowerLength = anIK_BoneLength(m_data.child, m_data.subchild);
  if (m_dataOkay) m_data.inverseUpVector = anAnimationIK::AutoDetectInverseUVC(&m_data);
}

anAnimationIKController::anAnimationIKController(anAnimationActor* actor, anAnimationIK* ik, const char* templateData)
    : anAnimationController(ik, actor) {
  SetPlaying(true);
  SetPriority(kIKPriority);
  std::memcpy(&m_data.upperLength, templateData + kUpperLengthOffset, sizeof(float));
  std::memcpy(&m_data.lowerLength, templateData + kLowerLengthOffset, sizeof(float));
  int offset = kFirstIndexOffset;
  // The order of kRecords is the stored order, shared with GetTemplateData: record i lies at 8 + 2
  // * i, so the effector (i = 4) is at 16. Reordering the table changes the meaning of existing
  // blocks.
  for (auto record : kRecords) {
    // Indices are positions in the actor's record list, so a block fits only an actor whose
    // records stand in the same order as in the actor that wrote it.
    m_data.*record = actor->GetNodeData(anReadTemplateIndex(templateData, offset));
    offset += 2;
  }
  m_data.inverseUpVector = templateData[kInverseOffset] != 0;
  m_data.subchildMode = ik->subchildMode;
  EvaluateDataOkay();
}

void anAnimationIKController::GetTemplateData(char* out) const {
  // Clears the whole block first, so the bytes after the side byte have a fixed value. The buffer
  // must hold kTemplateDataSize bytes.
  std::memset(out, 0, kTemplateDataSize);
  std::memcpy(out + kUpperLengthOffset, &m_data.upperLength, sizeof(float));
  std::memcpy(out + kLowerLengthOffset, &m_data.lowerLength, sizeof(float));
  int offset = kFirstIndexOffset;
  for (auto record : kRecords) {
    anWriteTemplateIndex(out, offset, GetActor()->GetNodeIndex(m_data.*record));
    offset += 2;
  }
  out[kInverseOffset] = m_data.inverseUpVector ? 1 : 0;
}

void anAnimationIKController::EvaluateDataOkay() {
  // The base and the three override records are not tested here either.
  m_dataOkay = m_data.root && m_data.child && m_data.subchild && m_data.effector && m_data.upVectorConstraint;
}

void anAnimationIKController::Update(float dt) {
  // While stopped, the tween does not advance and the last weight stays in m_data; Apply tests the
  // same state and skips the solve.
  if (!IsPlaying()) return;
  UpdateTween(dt);
  m_data.weight = GetWeight();
}

void anAnimationIKController::Apply() {
  if (m_dataOkay && IsPlaying() && GetSource() != nullptr) anAnimationIK::DoIK(&m_data);
}
