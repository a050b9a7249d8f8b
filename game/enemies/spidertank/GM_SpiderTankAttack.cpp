/*
 * Carries one heavy-gun shot from start to end on the clock of the tank's shoot clip. Start turns
 * the body and sets the clip going; from then on Update compares the clip's time with the fire
 * time and the release window, and ends the command when the clip has finished. The two flags
 * cleared by Start allow one firing attempt and one release per shot. Without a weapon the clip
 * still plays through, but nothing is fired.
 */
#include "game/enemies/spidertank/GM_SpiderTankAttack.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/actors/GM_ActorInterestPointInfo.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/spidertank/GM_ActorSpiderTank.h"

gmSpiderTankAttack::gmSpiderTankAttack(gmActorSimple* actor) : gmAttackCommand(actor), m_settings(new Settings) {}

gmSpiderTankAttack::~gmSpiderTankAttack() {
  // The settings own their sounds, so the triggers go with them; the weapon is a plain pointer and
  // is not deleted here.
  delete m_settings;
}

gmActorSpiderTank* gmSpiderTankAttack::Tank() const {
  return static_cast<gmActorSpiderTank*>(GetActor());
}

void gmSpiderTankAttack::Initialise() {
  anAnimationActor* animActor = GetAnimActor();
  // The default index of -1 leaves the clip null, and then MakeTriggers below makes nothing. A
  // clip found by an earlier call is kept.
  if (m_clip == nullptr && animActor != nullptr && m_settings->controllerIndex >= 0 &&
      m_settings->controllerIndex < animActor->GetControllerCount())
    m_clip = animActor->GetController(m_settings->controllerIndex);
  m_settings->sounds.MakeTriggers(m_clip);
}

bool gmSpiderTankAttack::Start() {
  gmActorSpiderTank* tank = Tank();
  if (!tank->CanStartBigAttack()) return false;
  const gmCreatureAI* creature = tank->GetAICreature();
  const gmCreatureBase* enemy = creature != nullptr ? creature->GetKnowledgeModel()->GetEnemyInterest() : nullptr;
  if (enemy != nullptr) tank->FlipFacingDirectionTowards(enemy->GetPosition());
  tank->StartAnim(gmActorSpiderTank::Anim_Shoot, 1.0f, false);
  m_active = true;
  m_fired = false;
  m_released = false;
  StartCommand();
  const int id = gmCreatureBase::ObjectIdOf(creature);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmSpiderTankAttack %d: the heavy gun's shot starts\n", id));
  return true;
}

void gmSpiderTankAttack::Update(float) {
  gmActorSpiderTank* tank = Tank();
  anAnimationController* clip = tank->GetController(gmActorSpiderTank::Anim_Shoot);
  gmActorWeapon* weapon = m_settings->weapon;
  if (clip == nullptr) return;
  // With no enemy, or a weapon that is not ready, m_fired stays false and the test is repeated
  // each update, so the shot can come later than the fire time.
  if (!m_fired && clip->GetTime() > m_settings->fireTime && weapon != nullptr) {
    const gmCreatureAI* creature = tank->GetAICreature();
    gmCreatureBase* enemy = creature != nullptr ? creature->GetKnowledgeModel()->GetEnemyInterest() : nullptr;
    if (enemy != nullptr && weapon->IsReadyToFire()) {
      weapon->GetInterest()->SetInterest(enemy);
      weapon->CalculateTarget();
      weapon->Aim();
      const bool fired = weapon->Fire(mlVector3DZero);
      // A failed shot counts as released, so the release window below does not call UnFire for it;
      // m_fired is set either way, so there is no second try.
      if (!fired) m_released = true;
      m_fired = true;
      const int id = creature->GetInitialData() != nullptr ? creature->GetInitialData()->GetObjectID() : -1;
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmSpiderTankAttack %d: the heavy gun fires at %.2f s (%s)\n", id, clip->GetTime(), fired ? "shot" : "failed"));
    }
  }
  if (clip->IsFinished()) {
    tank->StopAnim(gmActorSpiderTank::Anim_Shoot);
    m_active = false;
    tank->SetBigShotTimer(0.0f);
    if (weapon != nullptr) weapon->Reset();
  } else if (clip->IsPlaying() && !m_released && clip->GetTime() > c_releaseStart && clip->GetTime() < c_releaseEnd) {
    // The window is 0.2 s wide, about six updates at 30 a second; setting the flag lets only the
    // first of them call UnFire.
    m_released = true;
    if (weapon != nullptr) weapon->UnFire(0.0f);
  }
  if (m_active) m_settings->sounds.Update(GetActor()->GetPosition());
}

// Neither the big-shot timer nor the weapon is touched here; the finish branch of Update sees to
// both.
void gmSpiderTankAttack::SnapStop() {
  if (anAnimationController* clip = Tank()->GetController(gmActorSpiderTank::Anim_Shoot)) clip->SetPlaying(false);
}
