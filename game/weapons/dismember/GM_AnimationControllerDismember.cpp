/*
 * Blows an animated actor apart into limbs that fly as physics bodies. Switching to playing
 * flattens the limb nodes, gives the limbs their bodies and borrows a group of fragments; the
 * first Update applies the blast, later ones add gravity and step the bodies, and Apply writes the
 * body poses back to the actor's nodes. Stopping returns what was borrowed and rebuilds the
 * hierarchy. The fragment groups are shared: the first controller builds them and the last one
 * frees them. Playing needs a body for each limb, which CanSetPlaying checks beforehand.
 */
#include "game/weapons/dismember/GM_AnimationControllerDismember.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/util/UT_Localisation.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/weapons/dismember/GM_AnimationControllerDismember_Testing.h"
#include "game/weapons/dismember/GM_AnimationSourceDismember_Template.h"
#include "game/weapons/dismember/GM_CollisionUtil.h"
#include "game/weapons/dismember/GM_DamageGib.h"
#include "game/weapons/dismember/GM_DamageGibPoolInfo.h"
#include "game/weapons/dismember/GM_DismemberRandom.h"
#include "game/weapons/dismember/GM_LimbNode.h"
#include "game/weapons/dismember/GM_PhysicsPoolManager.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_VisitorAliases.h"
#include "graphics/scene/GX_VisitorApplyDisplayListIndex.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>

namespace gmAnimationControllerDismemberImpl {

constexpr int c_displayList = 4;
constexpr unsigned int c_optimiseFirst = 4;
constexpr unsigned int c_optimiseSecond = 0x20000000;
// The fragments' scene-node bits: drawn (0x1) and visible (0x2).
constexpr unsigned int c_fragmentFlags = 0x3;
constexpr unsigned int c_visibleFlag = 0x2;
const mlVector3D c_shakeAmplitude(2.0f, -1.0f, 2.0f);

// While set, this replaces the file load in LoadDamageModel.
gmAnimationControllerDismember_Testing::Loader s_loader = nullptr;

gxSceneNode* LoadDamageModel() {
  if (s_loader != nullptr) return s_loader();
  return gmAnimationManager::LoadFile(gmAnimationControllerDismember::c_damageModelFile, gmManagedNodeType_Creature);
}

// The actor's local-to-parent transform serves as its world transform. Without an actor or a
// transform it is the identity, and limb poses then stay in world space.
const mlTransform& ActorWorld(const anAnimationActor* actor) {
  const mlTransform* world = actor != nullptr ? actor->GetLocalToParentTransform() : nullptr;
  return world != nullptr ? *world : mlTransformIdentity;
}

}  // namespace gmAnimationControllerDismemberImpl

// Has an effect only when the shared data is next built, so it must be set before the first
// controller is made.
void gmAnimationControllerDismember_Testing::SetDamageModelLoader(Loader loader) {
  gmAnimationControllerDismemberImpl::s_loader = loader;
}

int gmAnimationControllerDismember::s_referenceCount = 0;
gxSceneNode* gmAnimationControllerDismember::s_damageModel = nullptr;
// Clones of the model's mesh nodes, owned here and used as patterns for the fragments.
std::vector<gxSceneNode*>* gmAnimationControllerDismember::s_damageBits = nullptr;
// Head of the free groups, linked through next. A group on loan cannot be reached from here.
gmDamageGibPoolInfo* gmAnimationControllerDismember::s_poolHead = nullptr;

void gmAnimationControllerDismember::BuildStatics() {
  using namespace gmAnimationControllerDismemberImpl;
  s_damageModel = LoadDamageModel();
  s_damageBits = new std::vector<gxSceneNode*>;
  if (s_damageModel != nullptr) {
    s_damageModel->SetFlags(s_damageModel->GetFlags() & ~c_visibleFlag);
    if (s_damageModel->GetDisplayListIndex() != c_displayList)
      gxVisitorAliases::ForSceneNode(s_damageModel, gxVisitor_ApplyDisplayListIndex(c_displayList));
    // Optimised before the walk below, so the clones are taken from the finished tree.
    gxSceneOptimiser::OptimiseTree(s_damageModel, c_optimiseFirst);
    gxSceneOptimiser::OptimiseTree(s_damageModel, c_optimiseSecond);
    // The walk starts at the root itself, so a model that is a single mesh still gives one
    // pattern.
    for (gxSceneNode* node = s_damageModel; node != nullptr;
         node = gxSceneUtil::GetNextInTreeTraversal(s_damageModel, node, false)) {
      if ((node->GetFlags() & gxSceneNode::kNodeMeshSurface) == 0) continue;
      if (gxSceneNode* clone = node->Clone()) s_damageBits->push_back(clone);
    }
  }
  const std::size_t bits = s_damageBits->size();
  if (bits == 0) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmAnimationControllerDismember: the damage model \"%s\" has no meshes; the blasts throw no fragments\n",
        c_damageModelFile));
  }
  // The groups are made even when there are no meshes; they are then simply empty.
  for (int g = 0; g < c_fragmentGroups; ++g) {
    auto* group = new gmDamageGibPoolInfo;
    group->root->SetFlags(group->root->GetFlags() | c_visibleFlag);
    // The test of bits also guards the remainder below against division by zero.
    for (int i = 0; bits > 0 && i < gmDamageGibPoolInfo::c_fragments; ++i) {
      // The patterns are used in turn: with 3 of them, fragments 0 to 5 copy 0, 1, 2, 0, 1, 2.
      gxSceneNode* clone = (*s_damageBits)[static_cast<std::size_t>(i) % bits]->Clone();
      if (clone == nullptr) continue;
      // Hung under the group's root, so attaching that one node to the scene brings in all its
      // fragments.
      clone->SetParent(group->root, gxSceneNode::kLastChild);
      clone->SetFlags(clone->GetFlags() | c_fragmentFlags);
      group->fragments.push_back(new gmDamageGib(clone));
    }
    AddToPool(group);
  }
}

// Frees only the groups that are in the pool, so a borrowed one must be back first. The destructor
// returns its group before it lowers the reference count.
void gmAnimationControllerDismember::FreeStatics() {
  while (gmDamageGibPoolInfo* group = GetFromPool()) delete group;
  if (s_damageBits != nullptr) {
    for (gxSceneNode* node : *s_damageBits) delete node;
    delete s_damageBits;
    s_damageBits = nullptr;
  }
  // The model stays with whoever loaded it.
  s_damageModel = nullptr;
}

// Null when all groups are on loan; the explosion then runs with limbs only.
gmDamageGibPoolInfo* gmAnimationControllerDismember::GetFromPool() {
  gmDamageGibPoolInfo* group = s_poolHead;
  if (group == nullptr) return nullptr;
  s_poolHead = group->next;
  group->next = nullptr;
  return group;
}

// Groups go back on the head, so the last one returned is the first reused.
void gmAnimationControllerDismember::AddToPool(gmDamageGibPoolInfo* group) {
  if (group == nullptr) return;
  group->next = s_poolHead;
  s_poolHead = group;
}

// Makes one limb for each usable record of the description. The actor's hierarchy is fetched
// before any node is flattened, because StopExplosion rebuilds the actor from it; the destructor
// frees it.
gmAnimationControllerDismember::gmAnimationControllerDismember(anAnimationActor* actor, anAnimationSource* source,
                                                               const gmAnimationSourceDismember_Template* description,
                                                               const gmDataDrivenEffectHandle* explosionEffect,
                                                               const gmDataDrivenEffectHandle* limbEffect)
    : anAnimationController(source, actor),
      m_hierarchy(actor != nullptr ? actor->GetHierarchy() : nullptr),
      m_playVolume(mlVector3DZero, c_playVolumeRadius) {
  if (s_referenceCount == 0) BuildStatics();
  ++s_referenceCount;
  SetPriority(c_priority);
  if (explosionEffect != nullptr)
    m_explosionEffect =
        new gmDataDrivenEffectInstance(explosionEffect, m_effectParameters, s_DismemberEffectParametersDescription);
  const int count = description != nullptr ? description->GetCount() : 0;
  // Records whose node the prototype lacks have no node data: they make no limb.
  int usable = 0;
  // Counted first so that the array is allocated once at its final size: m_limbList and bodyLimb
  // hold pointers into it, which a reallocation would break.
  for (int i = 0; i < count; ++i) usable += description->GetLimb(i).node != gmLimbNode_Template::c_Invalid ? 1 : 0;
  m_limbArray = std::make_unique<LimbNode[]>(static_cast<std::size_t>(usable));
  m_limbList.reserve(static_cast<std::size_t>(usable));
  LimbNode* bodyLimb = nullptr;
  // The body limb is found before the limbs are filled, since limbs ahead of it need its address.
  // Its number counts records, not limbs: with record 1 of 0 to 2 unusable, body limb 2 is array
  // entry 1.
  for (int i = 0, made = 0; i < count; ++i) {
    if (description->GetLimb(i).node == gmLimbNode_Template::c_Invalid) continue;
    if (i == description->GetBodyLimb()) bodyLimb = &m_limbArray[static_cast<std::size_t>(made)];
    ++made;
  }
  for (int i = 0; i < count; ++i) {
    const gmLimbNode_Template& record = description->GetLimb(i);
    if (record.node == gmLimbNode_Template::c_Invalid) continue;
    // The number of limbs listed so far is also the next free array entry.
    LimbNode& limb = m_limbArray[m_limbList.size()];
    limb.node = actor != nullptr ? actor->GetNodeData(record.node) : nullptr;
    limb.CopyNodeTransform();
    limb.CreateEffect(limbEffect);
    limb.limbType = record.limbType;
    limb.SetMassAndRadiusFromType();
    // The body limb has no parent limb; Apply lets it stand as its own.
    limb.bodyLimb = &limb == bodyLimb ? nullptr : bodyLimb;
    // The centre is the bounding volume, a node of the actor, or, for any other negative value,
    // neither.
    if (record.centre == gmLimbNode_Template::c_BoundingVolume) {
      limb.useBoundingVolume = true;
    } else if (record.centre >= 0 && actor != nullptr) {
      limb.centreNode = actor->GetNodeData(record.centre);
    }
    m_limbList.push_back(&limb);
  }
}

gmAnimationControllerDismember::~gmAnimationControllerDismember() {
  // Must come before the count drops: FreeStatics would miss a group still on loan.
  ReturnGibGroup();
  anAnimationActor::FreeHierarchy(m_hierarchy);
  // The list points into the array, so it is emptied first.
  m_limbList.clear();
  m_limbArray.reset();
  if (m_explosionEffect != nullptr && m_explosionEffect->IsStarted()) m_explosionEffect->EndEffect();
  delete m_explosionEffect;
  if (--s_referenceCount == 0) FreeStatics();
}

// Each limb needs a sphere model, a sphere path object and a dynamic body: 12 limbs with 11 free
// bodies are refused. Nothing is reserved, so the answer holds only until something else draws on
// the pool.
bool gmAnimationControllerDismember::CanSetPlaying() const {
  const gmPhysicsPool* pool = gmPhysicsPoolManager<gmDismemberDummy>::GetPool();
  const int limbs = GetLimbCount();
  if (pool == nullptr || limbs == 0) return false;
  return pool->GetCollisionModelObjectGetFreeCount(plCollisionModel::kTypeSphere) >= limbs &&
         pool->GetCollisionModelPathObjectGetFreeCount(plCollisionModel::kTypeSphere) >= limbs &&
         pool->GetDynamicBodyObjectGetFreeCount() >= limbs;
}

// Flattens the limbs ahead of playing. The transform is copied after FlattenNode so that it is
// read as the flattening left it, and m_initialised then changes what StartExplosion passes to
// each limb.
void gmAnimationControllerDismember::Initialise() {
  anAnimationActor* actor = GetActor();
  for (LimbNode* limb : m_limbList) {
    if (limb->node != nullptr && limb->node->parent != nullptr && actor != nullptr) actor->FlattenNode(limb->node);
    limb->CopyNodeTransform();
  }
  m_initialised = true;
}

// The index counts the limbs made, not the records of the description. Does nothing for a limb
// without a body, such as one that has come to rest.
void gmAnimationControllerDismember::SetLimbVelocity(int limb, const mlVector3D& v) {
  if (limb < 0 || limb >= GetLimbCount() || m_limbList[static_cast<std::size_t>(limb)]->body == nullptr) return;
  m_limbList[static_cast<std::size_t>(limb)]->body->SetVelocity(v);
}

void gmAnimationControllerDismember::SetLimbAngularVelocity(int limb, const mlVector3D& w) {
  if (limb < 0 || limb >= GetLimbCount() || m_limbList[static_cast<std::size_t>(limb)]->body == nullptr) return;
  m_limbList[static_cast<std::size_t>(limb)]->body->SetAngularVelocity(w);
}

void gmAnimationControllerDismember::SetPlaying(bool play) {
  // Only a change of state starts or stops the explosion; repeating the current state does not
  // restart it.
  if (play != IsPlaying()) {
    if (play) {
      StartExplosion();
    } else {
      StopExplosion();
    }
  }
  // The base is told last, because the comparison above needs the old state.
  anAnimationController::SetPlaying(play);
}

void gmAnimationControllerDismember::StartExplosion() {
  using namespace gmAnimationControllerDismemberImpl;
  anAnimationActor* actor = GetActor();
  m_previousPhase = m_phase;
  // Only marks the blast as due; the first Update applies it.
  m_phase = Phase_Pending;
  for (LimbNode* limb : m_limbList) {
    if (actor != nullptr) actor->FlattenNode(limb->node);
    limb->Initialise(actor, !m_initialised);
  }
  if (actor != nullptr) {
    // Limbs fly out of the actor's usual bounds, so it wears the wide play volume until
    // StopExplosion puts these two back.
    m_savedVolume = actor->GetBoundingVolume();
    m_savedTreeVolume = actor->GetBoundingVolumeTree();
    actor->SetBoundingVolume(m_playVolume);
    actor->SetBoundingVolumeTree(m_playVolume);
  }
  // The centre is the mean of the limb bodies: limbs at (0, 0, 1) and (2, 0, 3) give (1, 0, 2).
  // For an upright actor at height 0 the explosion point is then (1, 0, -1), beneath the limbs.
  m_centre = mlVector3DZero;
  for (LimbNode* limb : m_limbList) m_centre += limb->body->GetPosition();
  if (!m_limbList.empty()) m_centre *= 1.0f / static_cast<float>(m_limbList.size());
  // One unit below the centre along the actor's own vertical, at the actor's own height.
  const mlTransform& world = ActorWorld(actor);
  const mlVector3D base(m_centre.x, m_centre.y, world.GetTranslation().z);
  m_explosionPoint = base + world.TransformVector(mlVector3D(0.0f, 0.0f, -1.0f));
  // Filled in before StartEffect below, so the effect starts at this explosion's place and not at
  // the last one's.
  m_effectParameters.position = m_explosionPoint;
  m_effectParameters.orientation = world.GetRotation();
  const mlVector3D place = world.GetTranslation();
  if (gmOneShotSoundPlayer* sounds = gmOneShotSoundPlayer::Instance()) {
    sounds->PlayVoice(gmSoundID_Explosion_Electrical, place, false, c_firstSoundPriority, false, false);
    sounds->PlayVoice(gmSoundID_Explosion_Electrical, place, false, c_secondSoundPriority, false, false);
  }
  gmScriptRoutines::AddWorldShake(place, c_shakeNear, c_shakeFar, c_shakeAmplitude);
  if (m_explosionEffect != nullptr) m_explosionEffect->StartEffect();
  m_gibGroup = GetFromPool();
  if (m_gibGroup != nullptr) {
    if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance())
      tree->AttachNode(m_gibGroup->root, gmManagedNodeType_Creature);
    // Points into the borrowed group, so ReturnGibGroup clears both together.
    m_gibList = &m_gibGroup->fragments;
  }
}

// Does nothing when no group is held, so StopExplosion and the destructor can both call it.
void gmAnimationControllerDismember::ReturnGibGroup() {
  if (m_gibGroup == nullptr) return;
  // Ended before it is pooled, since the next controller may take it at once.
  m_gibGroup->End();
  AddToPool(m_gibGroup);
  m_gibGroup = nullptr;
  m_gibList = nullptr;
}

void gmAnimationControllerDismember::StopExplosion() {
  ReturnGibGroup();
  for (LimbNode* limb : m_limbList) limb->ReleasePhysics();
  // Shown in a second pass after all releases, because limbs that came to rest were left hidden.
  for (LimbNode* limb : m_limbList)
    if (limb->node != nullptr) limb->node->SetVisibleTree(true);
  anAnimationActor* actor = GetActor();
  // Joins the flattened nodes again from the hierarchy fetched in the constructor.
  if (actor != nullptr) actor->RebuildHierarchy(m_hierarchy);
  SetRawTime(0.0f);
  m_previousPhase = m_phase;
  m_phase = Phase_Idle;
  if (actor != nullptr) {
    actor->SetBoundingVolume(m_savedVolume);
    actor->SetBoundingVolumeTree(m_savedTreeVolume);
  }
  // The limbs are back in the hierarchy, so the next explosion has to prepare them again.
  m_initialised = false;
  if (m_explosionEffect != nullptr && m_explosionEffect->IsStarted()) m_explosionEffect->EndEffect();
}

// Gives each limb one push away from the explosion point and a random spin, then launches the
// fragments from the limbs' centre.
void gmAnimationControllerDismember::ApplyBlast() {
  const float step = utLocalisation::GetTimeStep();
  for (LimbNode* limb : m_limbList) {
    mlVector3D force;
    gmCollisionUtil::CalculateExplosionForce(force, m_explosionPoint, limb->body->GetPosition(), c_blastPower,
                                             gmCollisionUtil::ForcePower_Constant);
    // Tilts the push by a random angle of up to c_blastSpread either way about X and Y, so that
    // limbs do not all leave along exact rays.
    const float ax = gmDismemberRandom::Uniform(-c_blastSpread, c_blastSpread);
    const float ay = gmDismemberRandom::Uniform(-c_blastSpread, c_blastSpread);
    // The third angle is drawn from an empty range: it only advances the generator.
    const float az = gmDismemberRandom::Uniform(0.0f, 0.0f);
    force = mlQuaternionFromEulerAngles(mlEulerAngles(ax, ay, az)).TransformVector(force);
    limb->body->AddForce(force);
    // Each draw has its own statement because C++ leaves the evaluation order of function
    // arguments open; drawn inside the call, the same random sequence could give different spins.
    const float s1 = gmDismemberRandom::Sign();
    const float s2 = gmDismemberRandom::Sign();
    const float s3 = gmDismemberRandom::Sign();
    const float m1 = gmDismemberRandom::Uniform(gmDamageGibPoolInfo::c_spinLow, gmDamageGibPoolInfo::c_spinHigh);
    const float m2 = gmDismemberRandom::Uniform(gmDamageGibPoolInfo::c_spinLow, gmDamageGibPoolInfo::c_spinHigh);
    const float m3 = gmDismemberRandom::Uniform(gmDamageGibPoolInfo::c_spinLow, gmDamageGibPoolInfo::c_spinHigh);
    // Scaled by the push, so a limb thrown harder also spins harder.
    limb->body->AddTorque(mlVector3D(s1 * m1, s2 * m2, s3 * m3) * force.Magnitude());
    // Steps the limb within this same Update, so it moves in the frame of the blast.
    limb->TickPhysics(step);
  }
  if (m_gibGroup != nullptr) m_gibGroup->Launch(m_centre, c_maxFragments, step);
}

// The bodies advance by the step from utLocalisation, while dt only moves the animation time.
void gmAnimationControllerDismember::Update(float dt) {
  const float step = utLocalisation::GetTimeStep();
  if (m_phase == Phase_Pending) {
    m_previousPhase = Phase_Pending;
    m_phase = Phase_Flying;
    ApplyBlast();
  } else if (m_phase == Phase_Flying) {
    for (std::size_t i = 0; i < m_limbList.size(); ++i) {
      LimbNode* limb = m_limbList[i];
      if (!limb->IsFree()) continue;
      if (AtRest(*limb)) {
        // At rest: it vanishes where it lies (its node tree stays hidden).
        const mlVector3D at = limb->body->GetPosition();
        qorPlatformOutputDebugString(qorInternal::FormatDebugString(
            "gmAnimationControllerDismember: limb %d (type %d) rests at %.2f %.2f %.2f after %.2f s\n",
            static_cast<int>(i), limb->limbType, at.x, at.y, at.z, GetTime()));
        // The body is given up here, so the loop must go on to the next limb before gravity and
        // stepping use it.
        limb->ReleasePhysics();
        continue;
      }
      // A force, so it is multiplied by the mass to make all limbs fall alike: mass 2 gets twice
      // the force and the same acceleration.
      limb->body->AddForce(mlVector3D(0.0f, 0.0f, c_gravity * limb->body->GetMass()));
      limb->TickPhysics(step);
    }
    if (m_gibGroup != nullptr) m_gibGroup->UpdateFragments(c_maxFragments, step);
  }
  m_previousPhase = -1;
  SetRawTime(GetTime() + dt);
}

void gmAnimationControllerDismember::Apply() {
  using namespace gmAnimationControllerDismemberImpl;
  const mlTransform& world = ActorWorld(GetActor());
  for (LimbNode* limb : m_limbList) {
    if (!limb->IsFree()) continue;
    const mlTransform pose(limb->body->GetOrientation(), limb->body->GetPosition(), limb->worldScale);
    // Takes the body's world pose into the actor's space, where the flattened nodes live: with an
    // unrotated, unscaled actor at (10, 0, 0), a body at (12, 0, 1) gives (2, 0, 1).
    mlCombineTransformInverse(limb->localTransform, pose, world);
    if (limb->node != nullptr) {
      limb->node->transform.SetRotation(limb->localTransform.GetRotation());
      limb->node->transform.SetTranslation(limb->localTransform.GetTranslation());
      limb->node->transform.SetScale(limb->localTransform.GetScale());
    }
    limb->effectParameters.position = limb->body->GetPosition();
    limb->effectParameters.orientation = limb->body->GetOrientation();
  }
  // A second pass, because the body limb may stand later in the list than limbs that refer to it;
  // in one pass those would get its pose from the frame before. If the body limb has been
  // released, its last pose goes on being used.
  for (LimbNode* limb : m_limbList) {
    if (!limb->IsFree()) continue;
    const LimbNode* parent = limb->bodyLimb != nullptr ? limb->bodyLimb : limb;
    limb->effectParameters.parentPosition = parent->effectParameters.position.Get();
    limb->effectParameters.parentOrientation = parent->effectParameters.orientation.Get();
  }
}

// Asks about the limbs, not the small fragments. A limb without a collision model counts as
// finished, so the answer is also true when there are no limbs; one with a model but no body
// counts as still moving.
bool gmAnimationControllerDismember::HaveGibsComeToRest() const {
  for (const LimbNode* limb : m_limbList) {
    if (limb->collisionModel == nullptr) continue;
    if (limb->body == nullptr || !AtRest(*limb)) return false;
  }
  return true;
}

// The limb must have a body; callers check that first. The speed is compared squared, which saves
// a square root.
bool gmAnimationControllerDismember::AtRest(const LimbNode& limb) {
  // Slow alone is not enough: a limb thrown straight up is slow at the top of its flight. It must have met
  // the level since it left.
  return limb.body->GetVelocity().MagnitudeSquared() < c_restSpeedSquared &&
         limb.collisionHandler.lastImpulse != gmLimbNode_CollisionHandler::c_noContact;
}

// Cuts the flight short for all limbs, logging those that still have a body. The phase, the
// fragments, the hierarchy and the saved volumes are left as they are; StopExplosion restores
// them.
void gmAnimationControllerDismember::ExplodeRemainingLimbs() {
  for (std::size_t i = 0; i < m_limbList.size(); ++i) {
    LimbNode* limb = m_limbList[i];
    if (limb->body != nullptr) {
      const mlVector3D at = limb->body->GetPosition();
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmAnimationControllerDismember: limb %d (type %d) still moves at %.2f %.2f %.2f, %.2f a second\n",
          static_cast<int>(i), limb->limbType, at.x, at.y, at.z, limb->body->GetVelocity().Magnitude()));
    }
    limb->ReleasePhysics();
  }
  // Runs after all the releases, as in StopExplosion, so that limbs hidden at rest are shown again
  // too.
  for (LimbNode* limb : m_limbList)
    if (limb->node != nullptr) limb->node->SetVisibleTree(true);
}
