/*
 * Runs a salvo as a chain of modes, one step per Update(): Mode_ShootLoop picks the barrel at
 * m_shotIndex or ends the command, the next mode waits until that barrel may fire and starts its
 * animation, the third fires at the release trigger, and the last waits for the animation's end
 * and moves the index on. A mode chosen in one step first runs in the next Update(). Initialise()
 * has to come before Start(), since the modes use the triggers it makes without a null test.
 */
#include "game/ai/commands/GM_AttackArtilleryGuyMortar.h"

#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/enemies/others/GM_ActorArtilleryGuy.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_ActorWeaponBallistic.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>

float gmAttackArtilleryGuyMortar::g_reloadTime = 3.0f;

gmAttackArtilleryGuyMortar::gmAttackArtilleryGuyMortar(gmActorSimple* actor) : gmAttackCommand(actor), m_setup(new Setup) {}

gmAttackArtilleryGuyMortar::~gmAttackArtilleryGuyMortar() {
  // The command owns the setup and the triggers in it; the weapons and controllers are not deleted
  // here.
  for (WeaponInfo& barrel : m_setup->barrels) delete barrel.releaseTrigger;
  delete m_setup;
}

void gmAttackArtilleryGuyMortar::Initialise() {
  if (m_initialised) return;
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  for (WeaponInfo& barrel : m_setup->barrels) {
    delete barrel.releaseTrigger;
    // Cleared so that, when neither a mixer nor a controller gives a new trigger, the test below
    // sees null and not the pointer just deleted.
    barrel.releaseTrigger = nullptr;
    if (mixer != nullptr)
      barrel.releaseTrigger = mixer->CreateAnimationTimeTrigger(barrel.anim, barrel.releaseTime);
    else if (barrel.controller != nullptr)
      barrel.releaseTrigger = new gmAnimationTimeTrigger(barrel.controller, barrel.releaseTime);
    if (barrel.releaseTrigger == nullptr) qorFatalErrorMinimal();
  }
  m_mode = &gmAttackArtilleryGuyMortar::Mode_Null;
  m_reloadTimer = g_reloadTime;
}

bool gmAttackArtilleryGuyMortar::Start() {
  if (IsActive()) return false;
  m_shotIndex = 0;
  m_reloadTimer = g_reloadTime;
  m_mode = &gmAttackArtilleryGuyMortar::Mode_ShootLoop;
  return StartCommand();
}

void gmAttackArtilleryGuyMortar::Update(float dt) {
  // Counted down before the mode runs, so the step that reaches 0 can already fire: from 3.0 with
  // a dt of 0.5, the sixth Update() passes the wait. Nothing sets it again between barrels, so the
  // second does not wait for it anew.
  m_reloadTimer = std::max(m_reloadTimer - dt, 0.0f);
  if (m_mode != nullptr) (this->*m_mode)(dt);
}

void gmAttackArtilleryGuyMortar::SnapStop() {
  // Changes the mode alone; a firing animation already started is not stopped here.
  if (IsActive()) m_mode = &gmAttackArtilleryGuyMortar::Mode_Null;
}

void gmAttackArtilleryGuyMortar::Mode_Null(float) {}

void gmAttackArtilleryGuyMortar::Mode_ShootLoop(float) {
  if (m_shotIndex < c_barrels && m_shotIndex < static_cast<int>(m_setup->barrels.size()))
    m_mode = &gmAttackArtilleryGuyMortar::Mode_AwaitWeaponReadyToFire;
  else
    SnapStop();
}

void gmAttackArtilleryGuyMortar::Mode_AwaitWeaponReadyToFire(float) {
  WeaponInfo& barrel = m_setup->barrels[static_cast<std::size_t>(m_shotIndex)];
  auto* artillery = dynamic_cast<gmActorArtilleryGuy*>(GetActor());
  // While a condition fails the mode stays as it is, and the next step asks again.
  if (barrel.weapon == nullptr || !barrel.weapon->IsReadyToFire() || m_reloadTimer > 0.0f) return;
  if (artillery == nullptr || !artillery->CanStartAttack()) return;
  if (barrel.anim != -1) {
    GetActor()->StartAnim(barrel.anim, 1.0f, false);
    // At double speed a release time of 0.5 s in the animation is reached about 0.25 s after the
    // start.
    if (gmAnimationMixer* mixer = GetActor()->GetMixer())
      mixer->SetPlaybackSpeed(barrel.anim, c_animSpeed);
    else if (barrel.controller != nullptr)
      barrel.controller->SetSpeed(c_animSpeed);
  }
  barrel.releaseTrigger->Prepare();
  m_mode = &gmAttackArtilleryGuyMortar::Mode_AwaitReleaseTrigger;
}

void gmAttackArtilleryGuyMortar::Mode_AwaitReleaseTrigger(float) {
  WeaponInfo& barrel = m_setup->barrels[static_cast<std::size_t>(m_shotIndex)];
  barrel.releaseTrigger->Update();
  if (!barrel.releaseTrigger->IsTriggered()) return;
  barrel.weapon->CalculateTarget();
  float spread = 0.0f;
  gmCreatureAI* creature = GetActor()->GetAICreature();
  // Looked up at the release, not when the animation starts.
  const bool ordered = creature != nullptr && creature->GetKnowledgeModel() != nullptr &&
                       creature->GetKnowledgeModel()->ReceivedMessage(gmCreatureMessage::MSG_SQUAD_ATTACK, true);
  if (!ordered) {
    auto* artillery = dynamic_cast<gmActorArtilleryGuy*>(GetActor());
    spread = artillery != nullptr ? artillery->GetWeaponError() : gmActorArtilleryGuy::c_defaultWeaponError;
  }
  // Set for every shot, also when it is 0, so that an ordered shot does not inherit the spread of
  // an earlier one; it must be in place before Aim() and Fire().
  if (auto* ballistic = dynamic_cast<gmActorWeaponBallistic*>(barrel.weapon)) ballistic->SetRandomiseTargetInRange(spread);
  barrel.weapon->Aim();
  barrel.weapon->Fire(m_fireOffset);
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance()) {
    const mlVector3D at = GetActor()->GetPosition();
    for (int i = 0; i < 3; ++i) player->PlayVoice(static_cast<gmSoundID>(c_shotSound), at, true, static_cast<gmSoundList::soundPriority>(5), false, false);
  }
  m_mode = &gmAttackArtilleryGuyMortar::Mode_AwaitAnimationFinished;
}

void gmAttackArtilleryGuyMortar::Mode_AwaitAnimationFinished(float dt) {
  const WeaponInfo& barrel = m_setup->barrels[static_cast<std::size_t>(m_shotIndex)];
  // Without a mixer, a barrel that has no controller counts as finished, so the salvo moves on.
  const bool finished = GetActor()->GetMixer() != nullptr ? GetActor()->GetMixer()->FinishesWithinTime(barrel.anim, dt)
                                                          : (barrel.controller == nullptr || barrel.controller->FinishesWithinTime(dt));
  if (!finished) return;
  ++m_shotIndex;
  m_mode = &gmAttackArtilleryGuyMortar::Mode_ShootLoop;
}
