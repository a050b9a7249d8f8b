/*
 * Runs an actor's commands, animation, health and render effect through each loan. DoInitialise
 * resets what the last creature left behind and links the new one if it is an AI creature;
 * DoUninitialise stops the commands and marks the body dead. In between, Update advances the
 * active command and picks the effect, while TakeDamage lowers health and may set a hit effect.
 */
#include "game/actors/GM_ActorSimple.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_ActorEvenSimpler.h"
#include "game/actors/GM_AnimationMixer.h"
#include "game/actors/GM_CommandBase.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/ai/creature/GM_CreatureAI.h"

#include <algorithm>
#include <string>

gmActorSimple::gmActorSimple() = default;

gmActorSimple::~gmActorSimple() {
  // The commands go before the mixer because some, such as the idle command, hold a pointer to it.
  for (gmCommandBase* command : m_commands) delete command;
  delete m_mixer;
  // The base destroys the model once it hangs nowhere.
  if (anAnimationActor* actor = GetAnimationActor()) actor->SetParent(nullptr, 0);
}

void gmActorSimple::Startup() {
  m_flags &= ~c_flagTouchedWorld;
}

void gmActorSimple::StartTransformToVehicle(bool) {
  gmActorEvenSimpler::MissingCommandFatalError("Transform");
}

void gmActorSimple::StartTransformToRobot(bool) {
  gmActorEvenSimpler::MissingCommandFatalError("Transform");
}

void gmActorSimple::SetAlert(bool alert) {
  // Without an AI creature the request is dropped, and IsAlert gives false.
  if (m_aiCreature != nullptr) m_aiCreature->SetAlert(alert);
}

bool gmActorSimple::IsAlert() const {
  return m_aiCreature != nullptr && m_aiCreature->IsAlert();
}

void gmActorSimple::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                 gmCreatureBase* creature) {
  gmActorBase::DoInitialise(position, orientation, creature);
  if (creature->GetInitialData() == nullptr) {
    // A creature made without level data takes its kind's health.
    SetMaxHealth(static_cast<float>(gmCreatureDataManager::GetInteger(creature, DataElement_Health, c_defaultHealth)));
    // Follows SetMaxHealth because it reads the maximum back. A creature with level data skips
    // both and keeps the health the base gave it.
    SetHealth(GetMaxHealth());
  }
  SetDead(false);
  // A body lent again after a death is back in the live traversals.
  if (anAnimationActor* actor = GetAnimationActor()) actor->SetFlags(actor->GetFlags() | c_traversalLive);
  SetPosition(position);
  SetOrientation(orientation);
  // The alert reset is for this actor's own state: the creature it last served is not touched.
  m_aiCreature = nullptr;
  SetAlert(false);
  // The type test is what makes the static_cast valid; for other creatures m_aiCreature stays null
  // and the alert and stealth steps are skipped.
  m_aiCreature = creature != nullptr && creature->IsOfCreatureType(gmCreatureBase::c_aiTypes)
                     ? static_cast<gmCreatureAI*>(creature)
                     : nullptr;
  m_flags |= c_flagUpdateEffect;
  m_flags &= ~c_flagTouchedWorld;
  m_approxHeight = gmCreatureDataManager::GetFloat(creature, DataElement_ApproxHeight, c_defaultApproxHeight);
  m_effect = c_effectNone;
  m_effectVelocity = mlVector3DZero;
  if (m_mixer != nullptr) m_mixer->DoInitialise();
  // Clears what the last loan left running. A derived class that starts a command must do so after
  // calling this method.
  StopAllCommands();
}

void gmActorSimple::DoUninitialise() {
  StopAllCommands();
  SetDead(true);
  SetHealth(0.0f);
  gmActorBase::DoUninitialise();
}

void gmActorSimple::AddCommand(gmCommandBase* command) {
  if (command == nullptr) return;
  command->Initialise();
  // The destructor deletes each entry, so a command listed twice would be deleted twice. Adding it
  // again still runs its Initialise.
  if (std::find(m_commands.begin(), m_commands.end(), command) == m_commands.end()) m_commands.push_back(command);
}

void gmActorSimple::StopAllCommands() {
  // Leaves m_activeCommand as it is; a caller that wants Update to stop running it must clear it
  // too.
  for (gmCommandBase* command : m_commands) command->SnapStop();
}

void gmActorSimple::Update(float dt) {
  // The command runs before the mixer, so an animation it starts is already advanced in the same
  // update.
  if (m_activeCommand != nullptr) m_activeCommand->Update(dt);
  if (m_mixer != nullptr) m_mixer->UpdateAnimation(dt);
  gmActorBase::Update(dt);
  if ((m_flags & c_flagUpdateEffect) == 0) return;
  int effect = c_effectNone;
  gmCreatureBase* creature = GetCreature();
  const mlVector3D velocity = creature != nullptr ? creature->GetVelocity() : mlVector3DZero;
  gmStealthSuit* suit = m_aiCreature != nullptr ? m_aiCreature->GetStealthSuit() : nullptr;
  // Stealth wins over motion blur. The blur test compares squared speed with 100, so it begins at
  // speed 10: a velocity of (6, 8, 0) gives 36 + 64 = 100 and just qualifies.
  if (suit != nullptr && suit->IsActive()) {
    effect = c_effectStealth;
  } else if (creature != nullptr && creature->IsOfCreatureType(c_jetSniperType) &&
             velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z >= 100.0f) {
    effect = c_effectMotionBlur;
  }
  m_effectVelocity = velocity;
  // Overwrites any hit effect set by TakeDamage, which therefore lasts only until the next Update
  // that gets this far.
  m_effect = effect;
}

void gmActorSimple::TakeDamage(const gmDamageDetails& damage) {
  gmActorBase::TakeDamage(damage);
  if (!IsDead()) DecrementHealth(damage.amount);
  if (damage.hitType == c_hitTypeElectric) {
    if (m_aiCreature != nullptr) m_aiCreature->GetKnowledgeModel()->SetEnemyInterestCountdown(20.0f);
    m_effect = c_effectElectricHit;
  }
  // Runs after the electric test, so an electric hit from one of these weapon types ends with
  // c_effectWeaponHit. Both effects are set even when the actor is already dead.
  switch (damage.weaponType) {
    case 9:
    case 10:
    case 11:
    case 12:
    case 16:
      m_effect = c_effectWeaponHit;
      break;
    default:
      break;
  }
}

void gmActorSimple::DoHandleWorldCollision(const plCollisionEvent&) {
  // Stays set until the next Startup or DoInitialise clears it.
  m_flags |= c_flagTouchedWorld;
}
