/*
 * Runs a creature's body from the making of its model to its release. Startup builds the model and
 * its helpers once; DoInitialise and DoUninitialise then place and withdraw that same body, so
 * they switch parts on and off instead of making them. Update runs the active command first, then
 * settles the body on the ground and refreshes its shadow and collision. CalculatePositionInfo
 * turns model nodes into the cached points that the getters hand out, so those points are as old
 * as its last call.
 */
#include "game/actors/actors/GM_ActorEvenSimpler.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationController.h"
#include "collision/PL_CollisionSceneDynamic_Object.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimpleStaticData.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/ai/commands/GM_CommandBase.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/effects/decals/GM_ActorNodeProjectedSprite.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/flow/lod/GM_ActorLODManager.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/flow/lod/GM_LODAnimationActor.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationManager.h"
#include "game/world/GM_IncidentalObjectRicketyBridge.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"

#include <algorithm>
#include <string>

namespace {

const mlVector3D c_actorUp(0.0f, 0.0f, 1.0f);
constexpr unsigned int c_traversalFlags = 0x3;
constexpr unsigned int c_meshSurfaceFlag = 0x100;

// An offset counts as absent only when all three parts are exactly zero; there is no tolerance.
bool IsZero(const mlVector3D& v) {
  return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// Every controller stops; with the reset, those not locked go back to full weight and normal speed.
void StopControllers(anAnimationActor* actor, bool resetWeightAndSpeed) {
  gmAnimationManager::ApplyActionToAllControllers(actor, gmControllerAction_Play, false);
  if (!resetWeightAndSpeed) return;
  gmAnimationManager::ApplyActionToAllControllers(actor, gmControllerAction_Weight, 1.0f);
  gmAnimationManager::ApplyActionToAllControllers(actor, gmControllerAction_Speed, 1.0f);
}

// a: the frame's X axis without its scale; the offset then runs along a, a x Z and Z.
mlVector3D FrameOffset(const mlTransform& t, const mlVector3D& o, bool sideSubtracted) {
  const mlMatrix3x4& m = t.GetMatrix();
  mlVector3D a = m.row0;
  const float scale = t.GetScale();
  // The division is skipped for a scale of 0, where it would have no result, and for 1, where it
  // would change nothing.
  if (scale != 1.0f && scale != 0.0f) a = a * (1.0f / scale);
  const mlVector3D s = mlVectorCross(a, c_actorUp);
  // With an unturned frame of scale 1, a is (1,0,0) and s is (0,-1,0): an offset of (2,3,1) gives
  // (2,-3,1) when the side is added and (2,3,1) when it is subtracted.
  return a * o.x + (sideSubtracted ? s * -o.y : s * o.y) + c_actorUp * o.z;
}

}  // namespace

gmActorEvenSimpler::gmActorEvenSimpler(const gmActorSimpleStaticData* staticData) : m_staticData(staticData) {}

gmActorEvenSimpler::~gmActorEvenSimpler() {
  delete m_mixer;
  m_mixer = nullptr;
  // A body destroyed while placed still hangs under the level-of-detail switcher: it leaves it first.
  if (auto* lod = dynamic_cast<gmLODAnimationActor*>(GetAnimationActor()); lod != nullptr && gmActorLODManager::s_instance)
    gmActorLODManager::s_instance->RemoveActor(lod, gmActorLODType_Creature);
  delete m_heightMapHelper;
  m_heightMapHelper = nullptr;
  // In the other case Startup handed the switcher to the model, so only the pointer is dropped
  // here.
  if (m_ownsEffectSwitcher) delete m_effectSwitcher;
  m_effectSwitcher = nullptr;
  gmHitLocationCollisionHelper*& collision = HitLocationCollisionSlot();
  gmHitLocationManager::ReleaseHitLocation(collision);
  // The derived part, the mixer and the ground helper are already gone at this point, so a
  // command's destructor must not reach for them.
  for (gmCommandBase* command : m_commands) delete command;
  m_commands.clear();
  m_shadowSprites.Clear();
}

anAnimationActor* gmActorEvenSimpler::CreateAnimActor(gmActorSimpleStaticData* staticData, bool compileStateBlocks) {
  // A template takes precedence: the prototype name, source set and actor name are used only when
  // there is none.
  if (staticData->m_animationActorTemplate != nullptr)
    return gmAnimationManager::CreateActor(staticData->m_animationActorTemplate, compileStateBlocks);
  // The animation manager stops the program when it cannot make the prototype's actor, naming it.
  anAnimationActor* actor = gmAnimationManager::CreateActor(
      staticData->m_prototypeName != nullptr ? staticData->m_prototypeName : "", c_createInstanced, compileStateBlocks);
  gmAnimationManager::ApplySourceSet(actor, staticData->m_sourceSetName != nullptr ? staticData->m_sourceSetName : "");
  if (actor != nullptr && staticData->m_actorName != nullptr) actor->SetName(staticData->m_actorName);
  return actor;
}

anAnimationActor* gmActorEvenSimpler::MakeAnimationActor() {
  return CreateAnimActor(const_cast<gmActorSimpleStaticData*>(m_staticData), gmActorBase::s_compileStateBlocks);
}

void gmActorEvenSimpler::Startup() {
  anAnimationActor* actor = MakeAnimationActor();
  SetAnimationActor(actor);
  // Without a model none of the helpers below exist, which is why the later methods test these
  // pointers before using them.
  if (actor == nullptr) return;
  m_effectSwitcher = new gmCreatureEffectSwitcher(actor);
  m_effectSwitcher->SetDisplayListIndex(c_effectDisplayList);
  auto* switcherActor = dynamic_cast<gmSwitcherAnimationActor*>(actor);
  // Only a model that takes switchers gets the motion interpolator; a bare node goes without one.
  if (switcherActor != nullptr) {
    switcherActor->AddSwitcher(m_effectSwitcher);
    auto* interpolator = new gxSceneNodeMotionInterpolator(actor);
    interpolator->SetDisplayListIndex(c_effectDisplayList);
    switcherActor->AddSwitcher(interpolator);
  } else {
    // A bare node keeps no switchers: the actor keeps its effect's switcher itself.
    m_ownsEffectSwitcher = true;
  }
  // The manager keeps each file loaded for the level: every actor of a name shares it.
  SetHitLocationCollision(gmHitLocationManager::CreateHitLocation(this, gmHitLocationManager::FindDatabaseInfo(actor, "")));
  m_heightMapHelper = new gmSceneNodeHeightMapHelper(actor);
  // A node the model does not have is none.
  auto node = [actor](int index) { return index < actor->GetNodeCount() ? actor->GetNodeData(index) : nullptr; };
  // In a model of 10 nodes index 9 is looked up and index 10 gives null. CalculatePositionInfo
  // then uses the model centre in place of a missing target, fire or sensor node.
  m_targetNodeData = node(m_staticData->m_targetNode);
  m_centreNodeData = node(m_staticData->m_centreNode);
  m_fireNodeData = node(m_staticData->m_fireNode);
  m_sensorNodeData = node(m_staticData->m_sensorNode);
  m_shadowSprites.Add(new gmActorNodeProjectedSprite(
      gmProjectedSprite_CreateStandardSpot(m_staticData->m_shadowSpotSize, c_shadowIntensity), m_centreNodeData));
}

// Puts the body into play, and may do so many times for one Startup. It therefore sets back
// whatever the last use may have left behind: controllers, node visibility, commands, ground mode
// and the dead mark.
void gmActorEvenSimpler::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                      gmCreatureBase* creature) {
  gmActorBase::DoInitialise(position, orientation, creature);
  anAnimationActor* actor = GetAnimationActor();
  if (actor != nullptr) {
    // Weights and speeds are reset here because DoUninitialise stops the controllers without
    // touching either.
    StopControllers(actor, true);
    actor->SetUpdateSuspended(false);
    actor->SetFlags(actor->GetFlags() | c_traversalFlags);
    actor->SetPosition(position);
    actor->SetOrientation(orientation);
    if (auto* lod = dynamic_cast<gmLODAnimationActor*>(actor); lod != nullptr && gmActorLODManager::s_instance)
      gmActorLODManager::s_instance->AttachActor(lod, gmActorLODType_Creature);
    // Nodes hidden during the last use are shown again; those whose scene node carries the mesh
    // flag are also switched on one by one.
    for (int i = 0; i < actor->GetNodeCount(); ++i) {
      anAnimationActorNodeData* node = actor->GetNodeData(i);
      node->SetVisibleTree(true);
      if (node->sceneNode != nullptr && (node->sceneNode->GetFlags() & c_meshSurfaceFlag) != 0) node->SetVisible(true);
    }
  }
  // The field starts at 0, so a body has its normal speed only from its first placing on.
  m_globalSpeedScale = 1.0f;
  for (gmCommandBase* command : m_commands) command->SnapStop();
  SetDead(false);
  if (m_heightMapHelper != nullptr) m_heightMapHelper->SetCreature(creature);
  EnableCollision(true);
  m_groundMode = 1;
  m_groundCorrection = 0.0f;
  m_shadowSprites.SetEnabled(true);
  m_modelCentreVelocity = mlVector3DZero;
}

// Withdraws the body but keeps its model, commands and helpers for the next DoInitialise. The
// commands stop first, while the model is still running, and the base class comes last, the
// reverse of its place in DoInitialise.
void gmActorEvenSimpler::DoUninitialise() {
  for (gmCommandBase* command : m_commands) command->SnapStop();
  anAnimationActor* actor = GetAnimationActor();
  if (actor != nullptr) StopControllers(actor, false);
  SetDead(true);
  SetHealth(0.0f);
  EnableCollision(false);
  if (actor != nullptr) {
    actor->SetUpdateSuspended(true);
    // Clears the same flags that DoInitialise sets, so the two must go on using one mask.
    actor->SetFlags(actor->GetFlags() & ~c_traversalFlags);
    if (auto* lod = dynamic_cast<gmLODAnimationActor*>(actor); lod != nullptr && gmActorLODManager::s_instance)
      gmActorLODManager::s_instance->RemoveActor(lod, gmActorLODType_Creature);
  }
  m_shadowSprites.SetEnabled(false);
  gmActorBase::DoUninitialise();
}

void gmActorEvenSimpler::Update(float dt) {
  bool moving = false;
  if (m_activeCommand != nullptr) {
    // Read before the command's own update, so the collision below follows the state at the start
    // of the frame: a command that ends its move in this update still leaves the body movable
    // until the next one.
    moving = m_activeCommand->IsMoving();
    m_activeCommand->Update(dt);
  }
  const float z0 = GetPosition().z;
  // Holds how far the ground step shifted the body in height: from 10.0 to 10.2 gives 0.2, and 0
  // when the step reports no move.
  m_groundCorrection = CorrectPositionAboveGround() ? GetPosition().z - z0 : 0.0f;
  HandleDynamicGround();
  m_shadowSprites.SetIntensity(m_effectSwitcher != nullptr &&
                                       m_effectSwitcher->GetEffect() == gmCreatureEffectSwitcher::c_effectStealth
                                   ? c_stealthShadowIntensity
                                   : c_shadowIntensity);
  m_shadowSprites.Update(GetAnimationActor());
  if (gmHitLocationCollisionHelper* collision = GetHitLocationCollision(); collision != nullptr && collision->IsEnabled())
    collision->SetImmovable(!moving);
  // Cleared after the active command has run, so that command can still see a hurt mark set since
  // the last frame.
  SetHurt(false);
  gmActorBase::Update(dt);
}

// Mode 1 holds the body to the ground, mode 2 corrects it only when it is below, and any other
// value leaves its height alone.
bool gmActorEvenSimpler::CorrectPositionAboveGround() {
  if (m_heightMapHelper == nullptr) return false;
  int result = 0;
  if (m_groundMode == 1)
    result = m_heightMapHelper->NormaliseToGround();
  else if (m_groundMode == 2)
    result = m_heightMapHelper->NormaliseIfBelowGround();
  else
    return false;
  // Of the helper's results only 1 and 2 count as a move; Update records a correction for these
  // alone.
  return result == 1 || result == 2;
}

void gmActorEvenSimpler::HandleDynamicGround() {
  // While no bridge material is set there is nothing to compare the ground with, so the rest is
  // skipped.
  if (m_heightMapHelper == nullptr || gmIncidentalObjectRicketyBridge::s_material == nullptr) return;
  const gmHeightMapResultHelper* ground = m_heightMapHelper->ResultHelper();
  // The ground's material is known only through the moving object it belongs to.
  if (ground->movingObject == nullptr || ground->movingObject->material != gmIncidentalObjectRicketyBridge::s_material)
    return;
  const gmHitLocationCollisionHelper* collision = GetHitLocationCollision();
  const gmCollisionHelper* body = collision != nullptr ? collision->GetCollisionHelper() : nullptr;
  const float mass = body != nullptr ? body->GetMass() : 0.0f;
  // Half the body's weight pushes down at its position: a mass of 100 gives 0.5 * 100 * 9.8 = 490.
  // A body without a collision helper has mass 0 and adds no force.
  gmIncidentalObjectRicketyBridge::ApplyForce(GetPosition(), mlVector3D(0.0f, 0.0f, -(0.5f * mass * c_gravity)));
}

// Works out the model centre first, because the target, fire and sensor points below fall back on
// it when their node is missing. Without a centre node the centre keeps its former value.
void gmActorEvenSimpler::CalculatePositionInfo(float dt) {
  anAnimationActor* actor = GetAnimationActor();
  if (actor != nullptr && m_centreNodeData != nullptr) {
    const mlVector3D previous = m_modelCentre;
    mlTransform t;
    actor->BuildLocalToWorldTransform(t, m_centreNodeData);
    m_modelCentre = t.GetTranslation();
    m_modelOrientation = t.GetRotation();
    // Velocity is the change since the last call over the time step: from x = 1 to x = 1.5 in 0.1
    // seconds gives 5 per second. A step of 0 gives zero velocity, which avoids a division by
    // zero.
    m_modelCentreVelocity = dt > 0.0f ? (m_modelCentre - previous) * (1.0f / dt) : mlVector3DZero;
  }
  if (actor != nullptr && m_targetNodeData != nullptr) {
    mlTransform t;
    actor->BuildLocalToWorldTransform(t, m_targetNodeData);
    // The offset is given in the node's own frame, so the target point turns with the node.
    m_targetPosition = t.GetTranslation() + t.TransformVector(m_staticData->m_targetOffset);
  } else {
    m_targetPosition = GetModelCentre();
  }
  const mlVector3D& staticOffset = m_staticData->m_staticFireOffset;
  // A static fire offset takes precedence over the fire node, which is looked at only when that
  // offset is exactly zero.
  if (!IsZero(staticOffset)) {
    gmCreatureBase* creature = GetCreature();
    if (creature != nullptr && creature->IsOfCreatureType(c_aiCreatureTypes)) {
      // The cast is not checked at run time: each type in c_aiCreatureTypes must belong to a
      // creature built on gmCreatureAI.
      const gmKnowledgeModel* knowledge = static_cast<const gmCreatureAI*>(creature)->GetKnowledgeModel();
      // With no opponent in mind the fire point keeps its former value.
      if (knowledge->MindfulOfTarget()) {
        const mlVector3D p = GetPosition();
        mlVector3D d = knowledge->GetOpponentPosition() - p;
        // Only the heading to the opponent counts, so the offset stays level however high or low
        // the opponent stands.
        d.z = 0.0f;
        d.NormaliseSafe();
        const mlVector3D s = mlVectorCross(d, c_actorUp);
        // With the opponent due +X, d is (1,0,0) and s is (0,-1,0), so an offset of (2,1,1.5)
        // lands at p + (2,1,1.5). The side part is subtracted here but added for the fire node
        // below, so the same y goes to opposite sides in the two cases.
        m_firePosition = p + d * staticOffset.x - s * staticOffset.y + c_actorUp * staticOffset.z;
      }
    } else {
      // Creatures outside the AI types carry the offset in the body's own frame, so it follows
      // their facing and not the opponent.
      m_firePosition = GetTransform().TransformPoint(staticOffset);
    }
  } else if (actor != nullptr && m_fireNodeData != nullptr) {
    mlTransform t;
    actor->BuildLocalToWorldTransform(t, m_fireNodeData);
    mlVector3D position = t.GetTranslation();
    if (!IsZero(m_staticData->m_fireNodeOffset)) position = position + FrameOffset(t, m_staticData->m_fireNodeOffset, false);
    m_firePosition = position;
  } else {
    m_firePosition = GetModelCentre();
  }
  if (actor != nullptr && m_sensorNodeData != nullptr) {
    mlTransform t;
    actor->BuildLocalToWorldTransform(t, m_sensorNodeData);
    m_sensorPosition = t.GetTranslation();
    m_sensorOrientation = t.GetRotation();
  } else {
    m_sensorPosition = GetModelCentre();
    m_sensorOrientation = GetModelOrientation();
  }
}

// Poses the model at the start of the named animation and reads the node from that pose. The
// controller is left playing, and when the name is not found the node is read from the pose the
// model has. nodeIndex must be a node of the model, since it is not tested here.
mlVector3D gmActorEvenSimpler::UseStaticFireNodeOffset(anAnimationActor* animationActor, const char* controllerName,
                                                       int nodeIndex, const mlVector3D& offset) {
  if (anAnimationController* controller = animationActor->GetController(qorString(controllerName))) {
    controller->SetPlaying(true);
    controller->SetTime(0.0f);
  }
  // A step of zero applies the pose at time 0 without moving the animation on; without it the node
  // would still be read in its earlier pose.
  animationActor->UpdateAnimation(0.0f);
  mlTransform t;
  animationActor->BuildLocalToActorTransform(t, animationActor->GetNodeData(nodeIndex));
  mlVector3D position = t.GetTranslation();
  if (!IsZero(offset)) position = position + FrameOffset(t, offset, false);
  return position;
}

void gmActorEvenSimpler::TakeDamage(const gmDamageDetails& damage) {
  gmActorBase::TakeDamage(damage);
  // The base class hears of each hit, but a body with no health left loses no more.
  if (GetHealth() > 0.0f) DecrementHealth(damage.amount);
}

bool gmActorEvenSimpler::ValidTarget() const {
  return GetHealth() > 0.0f;
}

// There is a single target point, so the index is ignored and the call succeeds for any value.
bool gmActorEvenSimpler::GetTargetPosition(int, mlVector3D& out) const {
  out = m_targetPosition;
  return true;
}

void gmActorEvenSimpler::TeleportCollisionModel() {
  if (m_heightMapHelper != nullptr) m_heightMapHelper->Calibrate();
  gmActorBase::TeleportCollisionModel();
}

// The search keeps a command from being listed twice, which would have it deleted twice. Adding it
// again still initialises it again.
void gmActorEvenSimpler::AddCommand(gmCommandBase* command) {
  if (command == nullptr) return;
  command->Initialise();
  if (std::find(m_commands.begin(), m_commands.end(), command) == m_commands.end()) m_commands.push_back(command);
}

// Looks through the listed commands only. With null as the argument it tells whether any of them
// is active at all.
bool gmActorEvenSimpler::AnyCommandActiveOtherThan(const gmCommandBase* command) const {
  return std::any_of(m_commands.begin(), m_commands.end(),
                     [command](gmCommandBase* c) { return c != command && c->IsActive(); });
}

void gmActorEvenSimpler::StopAllCommands() {
  for (gmCommandBase* command : m_commands) command->SnapStop();
}

// The caller must clear or replace the active command before the next Update, which calls through
// that pointer.
void gmActorEvenSimpler::DeleteAllCommands() {
  for (gmCommandBase* command : m_commands) delete command;
  m_commands.clear();
}

void gmActorEvenSimpler::MissingCommandFatalError(const char* name) {
  // The name must not be null, since it is joined to a std::string.
  const std::string message = std::string("[gmActorBase] Command Type ") + name + " is not implemented by " +
                              "gmCreatureBase *" + ".";
  qorFatalError(message.c_str());
  qorFatalErrorMinimal();
}
