/*
 * Builds the robot's effect instances, each tied to a parameter block, and turns game events into
 * writes to those blocks and starts and ends of the effects. Init drops the previous set and makes
 * the one listed for the given ids and episode, so a pointer may be null and the event methods
 * test for that. An event that brings a position writes it to the block before it starts the
 * effect. The three shields work from one shared block, while the other effects have blocks of
 * their own. The wake is made apart from the rest by Startup and outlives a new Init.
 */
#include "game/player/effects/GM_MorphonEffectInstances.h"

#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/player/abilities/GM_GizmiteShieldEffectBlock.h"
#include "game/player/effects/GM_MorphonGraphicFXSet.h"

namespace gmMorphonEffectInstancesImpl {
// An instance is "not playing" unless started.
void StartIfIdle(gmDataDrivenEffectInstance* instance) {
  // Leaves a running effect alone, so callers can repeat the request every frame without
  // restarting it.
  if (instance != nullptr && !instance->IsStarted()) instance->StartEffect();
}

// Takes the pointer by reference to null it after the delete, so that releasing it a second time
// does nothing.
void Release(gmDataDrivenEffectInstance*& instance) {
  delete instance;
  instance = nullptr;
}
}  // namespace gmMorphonEffectInstancesImpl

// Mirrored in y and given in the engine's local space: entry 0 goes with engine 3 and entry 1 with
// engine 1, as UltimateGlideEngine pairs them.
const mlVector3D gmMorphonEffectInstances::c_boosterOffsets[2] = {mlVector3D(0.15f, 0.93f, -0.85f),
                                                                  mlVector3D(0.15f, -0.93f, -0.85f)};

gmMorphonEffectInstances::gmMorphonEffectInstances() = default;

gmMorphonEffectInstances::~gmMorphonEffectInstances() { Uninit(); }

// The caller owns the instance returned. `actual` both selects the effect and describes the block
// to the instance, so it has to fit the layout of the block passed with it.
template <typename Block>
gmDataDrivenEffectInstance* gmMorphonEffectInstances::Make(const std::string& name,
                                                           const gmParameterDescription* actual, Block& block) {
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  const gmDataDrivenEffectArchive::Effect* effect = archive != nullptr ? archive->GetEffect(name, actual) : nullptr;
  // Without the effect (no archive, or no file) the instance is inert: it starts and ends and draws nothing.
  return new gmDataDrivenEffectInstance(effect, block, actual);
}

void gmMorphonEffectInstances::Startup() {
  // A second call keeps the existing wake.
  if (m_wake != nullptr) return;
  m_wake.reset(Make(c_wakeEffect, s_RippleEffectParametersDescription, m_wakeBlock));
}

void gmMorphonEffectInstances::Init(std::uint64_t ids, int episode, const std::vector<std::string>& meleeHitNodes) {
  // The pointers are overwritten below, so an earlier set has to be deleted first or it would
  // leak.
  Uninit();
  gmGizmiteShieldEffectBlock& shared = gmGizmiteShieldEffectBlock::Get();
  bool melee = false;
  int contrails = 0, boosts = 0, boosters = 0;
  // Paired effects are listed by repeating their name: the first "Glide Contrail" fills slot 0,
  // the second slot 1, and a third would be ignored.
  for (const std::string& name : gmMorphonGraphicFXSet::Instances(ids, episode)) {
    if (name == "Glide Contrail" && contrails < 2) {
      m_contrails[contrails] = Make(name, s_GlideContrailsEffectParametersDescription, m_contrailBlocks[contrails]);
      ++contrails;
    } else if (name == "ElectroField Impact") {
      m_electroFieldImpact = Make(name, s_WeaponImpactEffectParametersDescription, m_electroFieldBlock);
    } else if (name == "Revive") {
      m_revive = Make(name, s_ShieldEffectParametersDescription, m_reviveBlock);
    } else if (name == "Vitrion Shield Effect") {
      m_shields[0] = Make(name, s_ShieldEffectParametersDescription, shared);
    } else if (name == "Vitrion Screen Effect") {
      m_shields[1] = Make(name, s_ShieldEffectParametersDescription, shared);
    } else if (name == "Reflection Shield Effect") {
      m_shields[2] = Make(name, s_ShieldEffectParametersDescription, shared);
    } else if (name == "Boost Jump" && boosts < 2) {
      m_boosts[boosts] = Make(name, s_PositionalWithPowerEffectParametersDescription, m_boostBlocks[boosts]);
      ++boosts;
    } else if (name == "Boost Jump Smoke") {
      m_boostSmoke = Make(name, s_PositionalEffectParametersDescription, m_boostSmokeBlock);
    } else if (name == "Ultimate Glide Booster Lower" && boosters < 2) {
      m_boosters[boosters] = Make(name, s_PositionalWithPowerEffectParametersDescription, m_boosterBlocks[boosters]);
      ++boosters;
    } else if (name == "Melee Enhance Effect") {
      melee = true;
    }
  }
  // Gives the shared block a known last hit before the first real one: along +z at intensity 0.1.
  // Without any shield the block is left alone.
  if (m_shields[0] != nullptr || m_shields[1] != nullptr || m_shields[2] != nullptr) {
    shared.impactDirection = mlVector3D(0.0f, 0.0f, 1.0f);
    shared.impactIntensity = 0.1f;
  }
  // Without the enhance effect in the list, or without hit nodes, no records are made; the count
  // stays 0 and the melee calls do nothing. Otherwise each node gets a swing and an impact, while
  // the enhance effect goes only to the nodes EnhanceNodes marks.
  if (melee && !meleeHitNodes.empty()) {
    const std::vector<bool> enhanced = gmMorphonGraphicFXSet::EnhanceNodes(meleeHitNodes);
    m_meleeCount = static_cast<int>(meleeHitNodes.size());
    // Sized once, before Make is given references to the blocks inside, so the records do not move
    // until Uninit frees them.
    m_melee = std::make_unique<gmMorphonMeleeEffects[]>(meleeHitNodes.size());
    for (int i = 0; i < m_meleeCount; ++i) {
      gmMorphonMeleeEffects& record = m_melee[static_cast<std::size_t>(i)];
      if (enhanced[static_cast<std::size_t>(i)])
        record.enhance = Make("Melee Enhance Effect", s_MeleePositionEffectParametersDescription, record.enhanceBlock);
      record.swing = Make("Melee Swing Effect", s_MeleeMotionTrailEffectParametersDescription, record.swingBlock);
      record.impact = Make("Melee Impact Effect", s_MeleeImpactEffectParametersDescription, record.impactBlock);
    }
  }
  // The boosters burn from the start.
  if (m_boosters[0] != nullptr && m_boosters[1] != nullptr) {
    // Started as a pair or not at all, matching the test in UltimateGlideEngine.
    m_boosters[0]->StartEffect();
    m_boosters[1]->StartEffect();
  }
}

// Undoes Init and may run on an object that never had one, since null pointers are skipped by
// delete. The wake is not touched.
void gmMorphonEffectInstances::Uninit() {
  using gmMorphonEffectInstancesImpl::Release;
  Release(m_contrails[0]);
  Release(m_contrails[1]);
  Release(m_electroFieldImpact);
  Release(m_revive);
  for (gmDataDrivenEffectInstance*& shield : m_shields) Release(shield);
  m_melee.reset();
  // Has to go to 0 with the array, because MeleeFists loops up to this count without testing the
  // pointer.
  m_meleeCount = 0;
  Release(m_boosts[0]);
  Release(m_boosts[1]);
  Release(m_boostSmoke);
  Release(m_boosters[0]);
  Release(m_boosters[1]);
}

// The record lives only until the next Init or Uninit, so the pointer should not be kept.
gmMorphonMeleeEffects* gmMorphonEffectInstances::GetMelee(int index) const {
  if (m_melee == nullptr || index < 0 || index >= m_meleeCount) return nullptr;
  return &m_melee[static_cast<std::size_t>(index)];
}

void gmMorphonEffectInstances::StartContrails() {
  for (gmDataDrivenEffectInstance* contrail : m_contrails)
    if (contrail != nullptr) contrail->StartEffect();
}

void gmMorphonEffectInstances::EndContrails() {
  for (gmDataDrivenEffectInstance* contrail : m_contrails)
    if (contrail != nullptr) contrail->EndEffect();
}

void gmMorphonEffectInstances::ElectroFieldHit(const mlVector3D& position, const mlVector3D& direction) {
  if (m_electroFieldImpact == nullptr) return;
  m_electroFieldBlock.position = position;
  m_electroFieldBlock.normal = direction;
  // The rotation that turns +z onto the hit direction.
  m_electroFieldBlock.orientation = mlQuaternionFromVectorRotation(mlVector3D(0.0f, 0.0f, 1.0f), direction);
  m_electroFieldImpact->StartEffect();
}

void gmMorphonEffectInstances::GliderWingtip(const mlVector3D& rudder, const mlVector3D& wing, float density, int side,
                                             const mlVector3D& velocity) {
  if (side != 0 && side != 1) return;
  const mlVector3D d = wing - rudder;
  const float k = 0.28f * d.Magnitude();
  mlVector3D u = d;
  // Only reached when the two points practically coincide; k is then about zero as well, so the
  // offsets vanish whatever direction stands in.
  if (!u.NormaliseSafe()) u = mlVector3D(1.0f, 0.0f, 0.0f);
  const mlVector3D v = u * k;
  ContrailBlock& block = m_contrailBlocks[side];
  block.position = rudder;
  block.centerPosition = wing;
  block.contrailDensity = density;
  block.positionOffset1 = v;
  block.positionOffset2 = v * 2.0f;
  block.positionOffset3 = v * 4.0f;
  // A glider at rest (the change to a stall) has no heading: the contrail keeps its last one rather than
  // taking the look-at's NaNs into its ring.
  mlVector3D heading = velocity;
  // The copy is normalised only to test for a usable length; the look-at gets the velocity itself.
  if (heading.NormaliseSafe()) block.orientation = mlLookAtUnconstrained(velocity);
}

void gmMorphonEffectInstances::UltimateGlideEngine(int engine, const mlTransform& world, float thrust) {
  if (m_boosters[0] == nullptr || m_boosters[1] == nullptr) return;
  // Engines other than 3 and 1 have no booster and are ignored.
  const int booster = engine == 3 ? 0 : engine == 1 ? 1 : -1;
  if (booster < 0) return;
  PositionalPowerBlock& block = m_boosterBlocks[booster];
  // The offset is turned with the engine and then added to its position, so the booster stays
  // fixed to it as it tilts.
  block.position = world.GetTranslation() + world.TransformVector(c_boosterOffsets[booster]);
  block.orientation = world.GetRotation();
  block.power = thrust;
}

void gmMorphonEffectInstances::BoostJumpStart(const mlTransform& a, const mlTransform& b, const mlVector3D& smoke) {
  // Places the nozzles at full power first, so the effects do not start where the last jump left
  // them.
  BoostJumping(a, b, 0.0f);
  for (gmDataDrivenEffectInstance* boost : m_boosts)
    if (boost != nullptr) boost->StartEffect();
  m_boostSmokeBlock.position = smoke;
  if (m_boostSmoke != nullptr) m_boostSmoke->StartEffect();
}

// Power runs down as f rises: 0.25 gives 0.75, and 1 gives 0. Nothing is clamped, so f should stay
// between 0 and 1.
void gmMorphonEffectInstances::BoostJumping(const mlTransform& a, const mlTransform& b, float f) {
  const mlTransform* nozzles[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    m_boostBlocks[i].position = nozzles[i]->GetTranslation();
    m_boostBlocks[i].orientation = nozzles[i]->GetRotation();
    m_boostBlocks[i].power = 1.0f - f;
  }
}

// Ends the two nozzle effects only; the smoke is not ended here.
void gmMorphonEffectInstances::BoostJumpStop() {
  for (gmDataDrivenEffectInstance* boost : m_boosts)
    if (boost != nullptr) boost->EndEffect();
}

// The block is rewritten on every call but the effect starts only when idle, so repeated calls
// during a swing move the trail instead of restarting it.
void gmMorphonEffectInstances::MeleeSwing(int index, const mlVector3D& position, const mlVector3D& parentPosition,
                                          int type) {
  gmMorphonMeleeEffects* record = GetMelee(index);
  if (record == nullptr) return;
  record->swingBlock.position = position;
  record->swingBlock.centerPosition = parentPosition;
  record->swingBlock.type = type;
  gmMorphonEffectInstancesImpl::StartIfIdle(record->swing);
}

// The block gets the blow's direction as its normal and the reverse as its direction. The
// direction must not be zero, because the look-at would then yield NaNs. Unlike the swing, each
// blow starts the effect anew.
void gmMorphonEffectInstances::MeleeImpact(int index, const mlVector3D& position, const mlVector3D& direction,
                                           int type) {
  gmMorphonMeleeEffects* record = GetMelee(index);
  if (record == nullptr) return;
  record->impactBlock.position = position;
  record->impactBlock.normal = direction;
  record->impactBlock.normalQuaternion = mlLookAtUnconstrained(direction);
  record->impactBlock.direction = direction * -1.0f;
  record->impactBlock.type = type;
  if (record->impact != nullptr) record->impact->StartEffect();
}

// `nodes` has to follow the order of the hit nodes given to Init, since index i is used for both.
// If it is shorter, the records past its end are neither moved nor started, but switching off
// still ends every running one.
void gmMorphonEffectInstances::MeleeFists(bool on, const std::vector<mlTransform>& nodes, int type) {
  for (int i = 0; i < m_meleeCount; ++i) {
    gmMorphonMeleeEffects& record = m_melee[static_cast<std::size_t>(i)];
    if (record.enhance == nullptr) continue;
    if (!on) {
      if (record.enhance->IsStarted()) record.enhance->EndEffect();
      continue;
    }
    if (static_cast<std::size_t>(i) >= nodes.size()) continue;
    record.enhanceBlock.position = nodes[static_cast<std::size_t>(i)].GetTranslation();
    record.enhanceBlock.orientation = nodes[static_cast<std::size_t>(i)].GetRotation();
    record.enhanceBlock.type = type;
    gmMorphonEffectInstancesImpl::StartIfIdle(record.enhance);
  }
}

// Moves the effect without starting it, so it can also follow the robot while the effect plays.
void gmMorphonEffectInstances::PlaceRevive(const mlVector3D& position, const mlQuaternion& orientation) {
  if (m_revive == nullptr) return;
  m_reviveBlock.position = position;
  m_reviveBlock.orientation = orientation;
}

void gmMorphonEffectInstances::StartRevive(const mlVector3D& position, const mlQuaternion& orientation) {
  if (m_revive == nullptr) return;
  PlaceRevive(position, orientation);
  m_revive->StartEffect();
}
