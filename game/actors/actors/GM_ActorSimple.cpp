/*
 * Connects a body to the AI creature it serves and picks the render effect that creature's state
 * calls for. DoInitialise sets the AI pointer, which is null for a creature of another kind, so
 * each use of it is checked first. Update then chooses the effect every frame while its flag is
 * set, and TakeDamage asks for hit effects in between.
 */
#include "game/actors/actors/GM_ActorSimple.h"

#include "animation/AN_AnimationActor.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"

gmActorSimple::gmActorSimple(const gmActorSimpleStaticData* staticData) : gmActorEvenSimpler(staticData) {}

gmActorSimple::~gmActorSimple() {
  // The model is destroyed once it hangs nowhere.
  if (anAnimationActor* actor = GetAnimationActor()) actor->SetParent(nullptr, 0);
}

void gmActorSimple::Startup() {
  gmActorEvenSimpler::Startup();
  // Also cleared in DoInitialise, so a touch from an earlier use does not carry over.
  m_flags &= ~c_flagTouchedWorld;
}

void gmActorSimple::StartTransformToVehicle(bool) {
  MissingCommandFatalError("Transform");
}

void gmActorSimple::StartTransformToRobot(bool) {
  MissingCommandFatalError("Transform");
}

void gmActorSimple::SetAlert(bool alert) {
  if (m_aiCreature != nullptr) m_aiCreature->SetAlert(alert);
}

bool gmActorSimple::IsAlert() const {
  return m_aiCreature != nullptr && m_aiCreature->IsAlert();
}

float gmActorSimple::GetApproxHeight() const {
  const gmSceneNodeHeightMapHelper* helper = GetHeightMapHelper();
  return helper != nullptr ? helper->GetProbeOffset() : c_defaultApproxHeight;
}

void gmActorSimple::DoInitialise(const mlVector3D& position, const mlQuaternion& orientation,
                                 gmCreatureBase* creature) {
  // The alert reset is for this actor's own state: the creature it last served is left alone.
  m_aiCreature = nullptr;
  SetAlert(false);
  // The downcast is valid only because the type test comes first; any other creature leaves the
  // pointer null, and alert calls then do nothing.
  m_aiCreature = creature != nullptr && creature->IsOfCreatureType(gmCreatureBase::c_aiTypes)
                     ? static_cast<gmCreatureAI*>(creature)
                     : nullptr;
  m_flags |= c_flagUpdateEffect;
  m_flags &= ~c_flagTouchedWorld;
  if (gmSceneNodeHeightMapHelper* helper = GetHeightMapHelper())
    helper->SetProbeOffset(gmCreatureDataManager::GetFloat(creature, DataElement_ApproxHeight, c_defaultApproxHeight));
  // The base runs last, so the AI pointer, flags and probe height are already those of the new
  // creature when it starts.
  gmActorEvenSimpler::DoInitialise(position, orientation, creature);
}

void gmActorSimple::DoUninitialise() {
  gmActorEvenSimpler::DoUninitialise();
}

void gmActorSimple::Update(float dt) {
  gmActorEvenSimpler::Update(dt);
  if ((m_flags & c_flagUpdateEffect) != 0) UpdateEffect();
}

// An active stealth suit wins over motion blur, and only a jet sniper can blur. The speed is
// compared squared, which saves a root: a velocity of (6, 8, 0) gives 36 + 64 = 100 and blurs,
// while (6, 7, 0) gives 85 and does not.
void gmActorSimple::UpdateEffect() {
  gmCreatureBase* creature = GetCreature();
  const mlVector3D velocity = creature != nullptr ? creature->GetVelocity() : mlVector3DZero;
  int effect = c_effectNone;
  gmStealthSuit* suit = m_aiCreature != nullptr ? m_aiCreature->GetStealthSuit() : nullptr;
  if (suit != nullptr && suit->IsActive()) {
    effect = c_effectStealth;
  } else if (creature != nullptr && creature->IsOfCreatureType(c_jetSniperType) &&
             velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z >= c_motionBlurSpeedSquared) {
    effect = c_effectMotionBlur;
  }
  gmCreatureEffectSwitcher* switcher = GetEffectSwitcher();
  if (switcher == nullptr) return;
  switcher->SetMotionVector(velocity);
  switcher->SetEffect(effect);
  switcher->Update();
}

void gmActorSimple::SetEffect(int effect) {
  if (gmCreatureEffectSwitcher* switcher = GetEffectSwitcher()) switcher->SetEffect(effect);
}

// The two tests are independent, so an electric hit from weapon type 9 asks for effect 15 and then
// for effect 4.
void gmActorSimple::TakeDamage(const gmDamageDetails& damage) {
  gmActorEvenSimpler::TakeDamage(damage);
  if (damage.hitType == c_hitTypeElectric) {
    if (m_aiCreature != nullptr && m_aiCreature->GetKnowledgeModel() != nullptr)
      m_aiCreature->GetKnowledgeModel()->SetEnemyInterestCountdown(c_electricInterestCountdown);
    SetEffect(c_effectElectricHit);
  }
  switch (damage.weaponType) {
    case 9:
    case 10:
    case 11:
    case 12:
    case 16:
      SetEffect(c_effectWeaponHit);
      break;
    default:
      break;
  }
}

// The collision's details are not used; the flag stays set until it is cleared by Startup,
// DoInitialise or SetFlag.
void gmActorSimple::DoHandleWorldCollision(const plCollisionEvent&) {
  m_flags |= c_flagTouchedWorld;
}
