/*
 * Runs a standing laser attack as a small state machine. Start selects a mode that lasts one
 * Update, rearms the triggers and resets the speed; the release mode then runs on every Update
 * until SnapStop. In it each weapon row polls its own trigger on the shared firing animation,
 * after which the playback speed rises and the body turns. The owner has to fill in the animation
 * and release times before Initialise, which builds the triggers from them.
 */
#include "game/ai/commands/GM_AttackShieldArmLasers.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

#include <algorithm>
#include <cmath>
#include <functional>

gmAttackShieldArmLasers::gmAttackShieldArmLasers(gmActorSimple* actor, bool becomesActiveCommand)
    : gmAttackCommand(actor), m_data(new LaserData), m_becomesActiveCommand(becomesActiveCommand) {}

// The rows own their triggers but not their weapons, so the triggers go first, while the record
// holding their pointers still exists.
gmAttackShieldArmLasers::~gmAttackShieldArmLasers() {
  for (WeaponInfo& row : m_data->weapons) delete row.releaseTrigger;
  delete m_data;
}

void gmAttackShieldArmLasers::Initialise() {
  if (m_initialised) return;
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (m_data->fireAnim != -1) {
    for (WeaponInfo& row : m_data->weapons) {
      // A row that already has a trigger keeps it, so a repeated call neither leaks nor replaces
      // one.
      if (row.releaseTrigger != nullptr) continue;
      row.anim = m_data->fireAnim;
      // Without a mixer no trigger can be made, so an actor with a firing animation needs one; a
      // firing animation of -1 skips this block altogether.
      row.releaseTrigger = mixer != nullptr ? mixer->CreateAnimationTimeTrigger(m_data->fireAnim, row.releaseTime) : nullptr;
      if (row.releaseTrigger == nullptr) qorFatalErrorMinimal();
    }
  }
  m_mode = &gmAttackShieldArmLasers::Mode_Null;
}

// Does not refuse a running attack: it goes back to the first mode, and the next Update rearms the
// triggers and resets the speed.
bool gmAttackShieldArmLasers::Start() {
  m_mode = &gmAttackShieldArmLasers::Mode_AwaitWeaponReadyToFire;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer()) {
    if (m_data->fireAnim != -1) mixer->StartAnim(m_data->fireAnim, c_defaultStartAnimDesc);
    if (m_data->stopAnim != -1) mixer->StopAnim(m_data->stopAnim);
  }
  // Without the flag the actor's active command stays as it was, so the caller has to see to the
  // updates.
  if (m_becomesActiveCommand) StartCommand();
  return true;
}

void gmAttackShieldArmLasers::Update(float dt) {
  // Through std::invoke, as the other mode machines call their modes.
  if (m_mode != nullptr) std::invoke(m_mode, this, dt);
}

void gmAttackShieldArmLasers::Mode_Null(float) {}

// Despite its name it asks no weapon whether it is ready; that is tested for each row at the
// moment of release.
void gmAttackShieldArmLasers::Mode_AwaitWeaponReadyToFire(float) {
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (mixer != nullptr && m_data->stopAnim != -1) mixer->StopAnim(m_data->stopAnim);
  for (WeaponInfo& row : m_data->weapons)
    if (row.releaseTrigger != nullptr) row.releaseTrigger->Prepare();
  m_firingSpeed = 1.0f;
  m_mode = &gmAttackShieldArmLasers::Mode_AwaitReleaseTrigger;
}

void gmAttackShieldArmLasers::Mode_AwaitReleaseTrigger(float dt) {
  gmActorSimple* actor = GetActor();
  gmAnimationMixer* mixer = actor->GetMixer();
  // Firing depends on the triggers alone; this time is only logged and recorded.
  const float time = mixer != nullptr && m_data->fireAnim != -1 ? mixer->GetTime(m_data->fireAnim) : 0.0f;
  const gmCreatureAI* creature = actor->GetAICreature();
  const gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  for (std::size_t i = 0; i < m_data->weapons.size(); ++i) {
    WeaponInfo& row = m_data->weapons[i];
    if (row.releaseTrigger == nullptr) continue;
    // Updated before it is read, and before the weapon checks, so the trigger of a row that may
    // not shoot still keeps up.
    row.releaseTrigger->Update();
    if (!row.releaseTrigger->IsTriggered()) continue;
    gmActorWeapon* weapon = row.weapon;
    if (weapon == nullptr || knows == nullptr || !knows->CanShootTarget() || !weapon->IsReadyToFire() ||
        !weapon->PermittedToFire())
      continue;
    weapon->CalculateTarget();
    weapon->Aim();
    weapon->Fire(mlVector3DZero);
    ++m_shotsFired;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmAttackShieldArmLasers: %d fires laser %d at %.2f s into the pass, speed %.2f\n",
        gmCreatureBase::ObjectIdOf(actor->GetCreature()), static_cast<int>(i), static_cast<double>(time),
        static_cast<double>(m_firingSpeed)));
  }
  m_lastAnimTime = time;
  // From 1.0 the top speed of 1.3 is reached after 1.5 s; the minimum keeps a long frame from
  // overshooting it.
  m_firingSpeed = std::min(m_firingSpeed + c_speedGain * dt, c_topSpeed);
  if (mixer != nullptr && m_data->fireAnim != -1) mixer->SetPlaybackSpeed(m_data->fireAnim, m_firingSpeed);
  UpdateFacing(dt);
}

// Turns about Z by the smaller of the angle left and this frame's share of the turn rate. Height
// is dropped from both directions, so an opponent above or below does not matter. At the default
// rate a frame of 0.1 s turns at most about 0.157 radians.
void gmAttackShieldArmLasers::UpdateFacing(float dt) {
  anAnimationActor* node = GetAnimActor();
  const gmCreatureAI* creature = GetActor()->GetAICreature();
  if (node == nullptr || creature == nullptr) return;
  const mlTransform* place = node->GetLocalToParentTransform();
  const mlQuaternion rotation = place != nullptr ? place->GetRotation() : mlQuaternionIdentity;
  const mlVector3D position = place != nullptr ? place->GetTranslation() : mlVector3DZero;
  mlVector3D forward = GetActor()->GetOrientation().TransformVectorX();
  forward.z = 0.0f;
  mlVector3D toOpponent = creature->GetKnowledgeModel()->GetOpponentPosition() - position;
  toOpponent.z = 0.0f;
  // An opponent on the body's own spot, or a body facing straight up: no way to turn.
  if (!forward.NormaliseSafe() || !toOpponent.NormaliseSafe()) return;
  // Rounding can push the product of two unit vectors just outside -1 to 1, where the arc cosine
  // is undefined.
  float angle = std::min(mlArcCosFast(std::clamp(forward * toOpponent, -1.0f, 1.0f)), m_data->turnRate * dt);
  // The arc cosine gives no side, so the node's Y axis supplies it: facing +X with the opponent
  // towards -Y, the product is negative and the turn goes the other way.
  if (toOpponent * rotation.TransformVectorY() < 0.0f) angle = -angle;
  if (angle != 0.0f) node->Rotate(gxSceneNode::kRotateParent, mlAxis::Z, angle);
}

void gmAttackShieldArmLasers::SnapStop() {
  if (!IsActive()) return;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer(); mixer != nullptr && m_data->fireAnim != -1) {
    mixer->StopAnim(m_data->fireAnim);
    // Puts back the speed raised during firing, so that it does not stay set on this animation.
    mixer->SetPlaybackSpeed(m_data->fireAnim, 1.0f);
  }
  m_mode = &gmAttackShieldArmLasers::Mode_Null;
}
