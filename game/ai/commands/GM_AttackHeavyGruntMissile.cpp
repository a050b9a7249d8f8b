/*
 * Fires one volley per Start() through a chain of modes stepped by Update(). The waiting mode
 * starts the shared animation and arms the triggers of the ready launchers, the release mode fires
 * them as their times pass, and the volley ends with the animation. m_shotsFired ties the modes
 * together: at 0 Mode_ShootLoop begins a volley, above 0 it ends the command.
 */
#include "game/ai/commands/GM_AttackHeavyGruntMissile.h"

#include "animation/instruments/HI_State.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_ActorWeapon.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"

gmAttackHeavyGruntMissile::gmAttackHeavyGruntMissile(gmActorSimple* actor, bool makeActiveCommand)
    : gmAttackCommand(actor), m_setup(new Setup), m_makeActiveCommand(makeActiveCommand) {}

gmAttackHeavyGruntMissile::~gmAttackHeavyGruntMissile() {
  // The triggers and the setup belong to the command; the weapons are not deleted here.
  for (WeaponInfo& barrel : m_setup->barrels) delete barrel.releaseTrigger;
  delete m_setup;
}

void gmAttackHeavyGruntMissile::Initialise() {
  if (m_initialised) return;
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  for (WeaponInfo& barrel : m_setup->barrels) {
    delete barrel.releaseTrigger;
    // Both triggers watch the same animation and differ in their release times alone. There is no
    // controller to fall back on, so an actor without a mixer ends in the fatal error below.
    barrel.releaseTrigger = mixer != nullptr ? mixer->CreateAnimationTimeTrigger(m_setup->fireAnim, barrel.releaseTime) : nullptr;
    if (barrel.releaseTrigger == nullptr) qorFatalErrorMinimal();
  }
  m_mode = &gmAttackHeavyGruntMissile::Mode_Null;
}

bool gmAttackHeavyGruntMissile::Start() {
  // Has to return to 0, or Mode_ShootLoop would take the new volley for one already fired and
  // stop.
  m_shotsFired = 0;
  m_mode = &gmAttackHeavyGruntMissile::Mode_ShootLoop;
  // Without StartCommand() the modes still advance, as long as the owner calls Update().
  return m_makeActiveCommand ? StartCommand() : true;
}

void gmAttackHeavyGruntMissile::Update(float dt) {
  if (m_mode != nullptr) (this->*m_mode)(dt);
}

void gmAttackHeavyGruntMissile::SnapStop() {
  if (IsActive()) m_mode = &gmAttackHeavyGruntMissile::Mode_Null;
}

void gmAttackHeavyGruntMissile::Mode_Null(float) {}

void gmAttackHeavyGruntMissile::Mode_ShootLoop(float) {
  if (m_shotsFired == 0)
    m_mode = &gmAttackHeavyGruntMissile::Mode_AwaitWeaponReadyToFire;
  else
    SnapStop();
}

void gmAttackHeavyGruntMissile::Mode_AwaitWeaponReadyToFire(float) {
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (mixer == nullptr) return;
  mixer->StartAnim(m_setup->fireAnim, c_defaultStartAnimDesc);
  // The state is null-tested, so an actor that is not playing this animation just skips the fade.
  if (hiState* state = mixer->GetState(c_fadedAnim)) state->FadeOut(c_fadeTime);
  bool anyReady = false;
  for (WeaponInfo& barrel : m_setup->barrels) {
    if (barrel.weapon == nullptr || !barrel.weapon->IsReadyToFire()) continue;
    if (barrel.releaseTrigger != nullptr) barrel.releaseTrigger->Prepare();
    // One ready launcher is enough to go on; the volley does not wait for the other.
    anyReady = true;
  }
  if (anyReady) m_mode = &gmAttackHeavyGruntMissile::Mode_AwaitReleaseTrigger;
}

void gmAttackHeavyGruntMissile::Mode_AwaitReleaseTrigger(float dt) {
  for (WeaponInfo& barrel : m_setup->barrels) {
    if (barrel.releaseTrigger == nullptr) continue;
    barrel.releaseTrigger->Update();
    if (!barrel.releaseTrigger->IsTriggered() || barrel.weapon == nullptr) continue;
    barrel.weapon->CalculateTarget();
    barrel.weapon->Aim();
    barrel.weapon->Fire(mlVector3DZero);
    ++m_shotsFired;
  }
  // Tested after the launchers, so a release that falls in the animation's last step still fires.
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (mixer != nullptr && mixer->FinishesWithinTime(m_setup->fireAnim, dt))
    m_mode = &gmAttackHeavyGruntMissile::Mode_Null;
  else if (m_shotsFired == static_cast<int>(m_setup->barrels.size()))
    m_mode = &gmAttackHeavyGruntMissile::Mode_AwaitAnimationFinished;
}

void gmAttackHeavyGruntMissile::Mode_AwaitAnimationFinished(float dt) {
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  // Leads back to Mode_ShootLoop, which finds m_shotsFired above 0 and ends the command.
  if (mixer == nullptr || mixer->FinishesWithinTime(m_setup->fireAnim, dt)) m_mode = &gmAttackHeavyGruntMissile::Mode_ShootLoop;
}
