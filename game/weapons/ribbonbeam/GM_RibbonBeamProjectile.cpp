/*
 * Draws a ribbon beam as a grid of effect instances, one row per logic segment and one column per
 * strand, and applies what the beam touches. The logic object owns the segments' state: Update
 * reads it to hurt locked creatures, set off mines and report impacts, while UpdateEffects reads
 * it to bend the strands along each active segment's curve. The two share m_phase, which Update
 * advances and ShapeRow turns into the twist. InitEffects starts the looping voice that ShapeRow
 * then modulates, and EndEffects hides the strands and stops it.
 */
#include "game/weapons/ribbonbeam/GM_RibbonBeamProjectile.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionMaterial.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/UT_HermiteCurveSegment.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/enemies/soldiers/GM_ActorMediumGrunt.h"
#include "game/effects/components/GM_Component_ParticlePipelineInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentInstance.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectContinuous.h"
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"
#include "game/weapons/logic/GM_WeaponLogic2_RibbonBeam.h"
#include "graphics/effects/GX_ParticleContext_Ribbon.h"
#include "graphics/effects/GX_ParticleEffect_DataDriven.h"
#include "sound/game/GM_LoopingSoundPlayer.h"

#include <strings.h>

namespace gmRibbonBeamProjectileImpl {


// Distance of a winding strand from the segment's centre line, by the number of strands.
float StrandRadius(int strands) {
  return strands == 3 ? 2.75f : strands == 2 ? 1.75f : 2.0f;
}

}  // namespace gmRibbonBeamProjectileImpl

// Finds the index-th component of a type, ignoring case. Null entries and other types don't count:
// with types A, PP-Ribbon, PP-Ribbon, index 1 returns the third component. A null instance, a
// negative index or too few matches gives null.
gmDataDrivenEffectComponentInstance* GetNamedComponentInstance(gmDataDrivenEffectInstance* instance,
                                                               const std::string& name, int index) {
  if (instance == nullptr || index < 0) return nullptr;
  int count = 0;
  for (int i = 0; i < instance->GetComponentInstanceCount(); ++i) {
    gmDataDrivenEffectComponentInstance* component = instance->GetComponentInstance(i);
    if (component == nullptr || component->m_component == nullptr) continue;
    if (strcasecmp(component->m_component->GetTypeName(), name.c_str()) != 0) continue;
    if (count++ == index) return component;
  }
  return nullptr;
}

gmRibbonBeamProjectile::gmRibbonBeamProjectile(const gmDataDrivenEffectHandle* strandEffect,
                                               const gmDataDrivenEffectHandle* centreEffect, int rows, int strands)
    : m_grid(new Strand[static_cast<std::size_t>(rows * strands)]), m_rows(rows), m_strands(strands) {
  for (int row = 0; row < rows; ++row) {
    for (int j = 0; j < strands; ++j) {
      Strand& strand = GetStrand(row, j);
      strand.instance = new gmDataDrivenEffectInstance(j == c_centreStrand ? centreEffect : strandEffect,
                                                       strand.block, s_RibbonBeamEffectParametersDescription);
      strand.context = FetchContext(strand.instance);
      // The context has just been fetched, so the flag is cleared; ShapeRow then fetches again
      // only after a later rebuild.
      strand.instance->ClearInstancesRebuilt();
    }
  }
}

// The instances go before the array that holds their pointers. The contexts are borrowed from the
// effects and are not deleted here.
gmRibbonBeamProjectile::~gmRibbonBeamProjectile() {
  for (int i = 0; i < m_rows * m_strands; ++i) delete m_grid[i].instance;
  delete[] m_grid;
  StopVoice();
}

// Null when the instance has no ribbon component, the component has no effect, or its primitive
// stage is not a ribbon. Callers test for it and then skip the control points.
gxxParticleContext_Ribbon* gmRibbonBeamProjectile::FetchContext(gmDataDrivenEffectInstance* instance) {
  const auto* component =
      dynamic_cast<gmComponent_ParticlePipelineInstance*>(GetNamedComponentInstance(instance, "PP-Ribbon", 0));
  if (component == nullptr || component->m_effect == nullptr) return nullptr;
  return dynamic_cast<gxxParticleContext_Ribbon*>(component->m_effect->GetContext(gxxParticleEffect::Stage_Primitive));
}

// Null when there is no logic or it is of another kind. Update, UpdateEffects and SetSource test
// for this; DamageLocked, ReportHolds and ShapeRow rely on their callers having done so.
gmWeaponLogic2_RibbonBeam* gmRibbonBeamProjectile::GetRibbonLogic() const {
  return dynamic_cast<gmWeaponLogic2_RibbonBeam*>(GetLogic());
}

void gmRibbonBeamProjectile::SetSource(const mlVector3D& position, const mlQuaternion& orientation) {
  if (gmWeaponLogic2_RibbonBeam* logic = GetRibbonLogic()) logic->Set(position, orientation);
}

void gmRibbonBeamProjectile::InitEffects(int level) {
  if (GetLogic() == nullptr) return;
  gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance();
  if (loops == nullptr) return;
  // An earlier voice is stopped before its handle is overwritten, or nothing could stop it
  // afterwards.
  StopVoice();
  m_voice = loops->PlayVoiceImmediate(level == 10 ? gmSoundID_SuperHeavyRibbonBeam : gmSoundID_HeavyRibbonBeam,
                                      0.0f, false);
}

// A handle of 0 means no voice, so repeated calls do nothing. The handle is cleared even when the
// sound player is gone.
void gmRibbonBeamProjectile::StopVoice() {
  if (m_voice == 0) return;
  if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance()) loops->StopVoice(m_voice, true);
  m_voice = 0;
}

// Applies one update's harm to the creature locked by segment i, which must be non-null. There are
// three outcomes: a raised shield absorbs it, a hit location passes on its body part, or the
// creature is hit as a whole at its own position.
void gmRibbonBeamProjectile::DamageLocked(int i, float dt) {
  const gmWeaponLogic2_RibbonBeam::Segment& s = GetRibbonLogic()->GetSegment(i);
  gmCreatureBase* victim = s.lockedCreature;
  gmWeaponCollisionHandler* handler = GetCollisionHandler();
  gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
  if (s.hitMaterial != nullptr && (s.hitMaterial->typeAttributes & c_reflectionShieldMaterial) != 0 &&
      victim->GetCreatureType() == c_shieldSoldierType) {
    auto* soldier = dynamic_cast<gmActorMediumGrunt*>(victim->GetActor());
    // While the shield has health it takes the damage and the soldier takes none: a rate of 60
    // over a step of 0.05 s removes 3. Once it is used up, control falls through to the ordinary
    // damage below.
    if (soldier != nullptr && soldier->GetRiotShieldHealth() > 0.0f) {
      const gmWeaponAttribute* attribute = manager != nullptr ? manager->GetAttribute() : nullptr;
      const auto* record = attribute != nullptr
                               ? dynamic_cast<const gmWeaponDamageAttribute_DirectContinuous*>(attribute->damageAttribute)
                               : nullptr;
      const float rate = record != nullptr ? record->damagePerSecond : c_defaultDamagePerSecond;
      soldier->SetRiotShieldHealth(soldier->GetRiotShieldHealth() - rate * dt, nullptr);
      return;
    }
  }
  if (const auto* location = dynamic_cast<const gmHitLocationCollisionSubEntity*>(s.hitSubEntity)) {
    gmDamageDetails::Apply(this, s.hitPoint, s.hitPoint, 0.0f, location->GetBodyPart(), location->userData, victim);
    if (handler != nullptr) handler->BroadcastImpactMessage(s.hitPoint);
    return;
  }
  const mlVector3D x = victim->GetPosition();
  gmDamageDetails::Apply(plCollisionEvent(), this, x, x, 0.0f, victim);
  if (handler != nullptr) handler->BroadcastImpactMessage(x);
}

// The return value is the base class's; nothing the segments touch changes it.
bool gmRibbonBeamProjectile::Update(float dt) {
  const bool running = gmWeaponProjectileBase2::Update(dt);
  // The phase moves by a fixed step per call, whatever dt is, and is wrapped by one period at
  // most.
  m_phase += c_phaseStep;
  if (m_phase > m_period) m_phase -= m_period;
  gmWeaponLogic2_RibbonBeam* logic = GetRibbonLogic();
  if (logic == nullptr) return running;
  gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
  gmWeaponCollisionHandler* handler = GetCollisionHandler();
  ReportHolds(manager);
  for (int i = 0; i < logic->GetSegmentsInUse(); ++i) {
    const gmWeaponLogic2_RibbonBeam::Segment& s = logic->GetSegment(i);
    if (!s.active) continue;
    if (s.lockedCreature != nullptr) {
      DamageLocked(i, dt);
    } else if (s.hitMaterial != nullptr && (s.hitMaterial->typeAttributes & c_mineDetectorMaterial) != 0 &&
               s.hitEntity != nullptr) {
      // A laid mine's weapon detector: the strand sets the mine off.
      if (auto* detector = dynamic_cast<gmWeaponCollisionHandler*>(s.hitEntity->eventHandler)) detector->Destroy();
    }
    // A fraction of exactly -1 marks a segment that touched nothing. A locked segment with a real
    // fraction gets past this too, so it both hurts its creature and reports an impact.
    if (s.hitFraction == -1.0f) continue;
    gmSurfaceImpactManager::ImpactEvent event{};
    event.position = s.hitPoint;
    event.normal = mlVectorZ;
    event.direction = mlVector3DZero;
    event.hitCode = -1;
    event.hitObject = nullptr;
    event.surfaceFlags = 0;
    event.reserved = 0;
    // Sent on every update while contact lasts; the manager is what keeps this from piling up
    // flashes on one spot.
    if (manager != nullptr) manager->ApplyImpact(event, this);
    if (handler != nullptr) handler->BroadcastImpactMessage(s.hitPoint);
  }
  return running;
}

// Logs only changes of hold. A creature held for three updates and then let go gives two lines,
// one on the first update and one on the fourth. An inactive segment counts as holding nothing,
// and the remembered pointers are only compared, not dereferenced.
void gmRibbonBeamProjectile::ReportHolds(const gmWeaponManagerBase2* manager) {
  const gmWeaponLogic2_RibbonBeam* logic = GetRibbonLogic();
  for (int i = 0; i < gmWeaponLogic2_RibbonBeam::c_segmentCount; ++i) {
    const gmWeaponLogic2_RibbonBeam::Segment& s = logic->GetSegment(i);
    const gmCreatureBase* held = s.active ? s.lockedCreature : nullptr;
    if (held == m_reported[i]) continue;
    m_reported[i] = held;
    const gmInitialCreatureData* initial = held != nullptr ? held->GetInitialData() : nullptr;
    const mlVector3D at = held != nullptr ? s.end.position : mlVector3DZero;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmRibbonBeamProjectile: %s segment %d holds %s %d at (%.2f, %.2f, %.2f)\n",
        manager != nullptr ? gmWeaponTypes::GetWeaponStringFromType(manager->GetWeaponType()) : "a beam", i,
        held != nullptr ? "creature" : "nothing", initial != nullptr ? initial->GetObjectID() : -1,
        static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z)));
  }
}

// Strands that aren't running are left alone, so this can be called every frame for an inactive
// segment.
void gmRibbonBeamProjectile::HideStrand(Strand& strand) {
  if (strand.instance->GetState() != gmDataDrivenEffectInstance::State_Running) return;
  if (strand.context != nullptr)
    for (int k = 0; k < c_controlPoints; ++k) strand.context->SetPointParameters(k, c_hidden);
  strand.instance->EndEffect();
}

// Places one row's strands along its segment. The segment must be active and the logic present, as
// UpdateEffects ensures.
void gmRibbonBeamProjectile::ShapeRow(int row) {
  const gmWeaponLogic2_RibbonBeam::Segment& s = GetRibbonLogic()->GetSegment(row);
  const int c = m_strands;
  for (int j = 0; j < c; ++j) {
    Strand& strand = GetStrand(row, j);
    // A rebuild replaces the component instances, so the stored context has to be fetched again
    // before it is used.
    if (strand.instance->GetInstancesRebuilt()) {
      strand.context = FetchContext(strand.instance);
      strand.instance->ClearInstancesRebuilt();
    }
    // The block is filled before StartEffect so that a strand starting now begins at the segment's
    // current end.
    strand.block.position = s.end.position;
    strand.block.forward = mlVectorX;
    strand.block.back = mlVector3D(-1.0f, 0.0f, 0.0f);
    strand.block.orientation = s.rotation;
    if (strand.instance->GetState() != gmDataDrivenEffectInstance::State_Running) strand.instance->StartEffect();
    if (strand.context != nullptr)
      for (int k = 0; k < c_controlPoints; ++k) strand.context->SetPointParameters(k, c_shown);
  }
  const utHermiteCurveSegment curve(s.start, s.end);
  const float twist = s.length * c_twistPerLength;
  const float radius = gmRibbonBeamProjectileImpl::StrandRadius(c);
  float pitchSine = 0.0f;
  bool pitched = false;
  for (int k = 0; k < c_controlPoints; ++k) {
    // Dividing by 9 makes t run from 0 to 1 over ten control points; a different count needs a
    // different divisor.
    const float t = static_cast<float>(k) / 9.0f;
    const utHermiteBase::Point at = curve[t];
    // At both ends every strand sits on the curve itself, so the strands meet at the source and at
    // the far end.
    if (k == 0 || k == c_controlPoints - 1) {
      for (int j = 0; j < c; ++j)
        if (gxxParticleContext_Ribbon* context = GetStrand(row, j).context) context->SetControlPoint(k, at.position);
      continue;
    }
    mlVector3D d = at.tangent;
    // A zero tangent leaves a and b zero as well, which puts the strands on the curve at this
    // point.
    if (!d.NormaliseSafe()) d = mlVector3DZero;
    // a and b span the plane across the beam. They aren't renormalised, so their length is the
    // sine of the angle between the tangent and Z: 1 for a level beam, 0.5 at 30 degrees from
    // vertical, 0 for a vertical one, where the strands close up on the curve.
    const mlVector3D a = mlVectorCross(d, mlVectorZ);
    const mlVector3D b = mlVectorCross(d, a);
    for (int j = 0; j < c; ++j) {
      // With two or three strands f is j / 2, which sets strands 0 and 1 half a turn apart.
      const float f = c == 3 ? static_cast<float>(j) / static_cast<float>(c - 1)
                             : static_cast<float>(j) / static_cast<float>(c);
      // The angle winds with t along the beam and shifts with the phase from update to update.
      const float theta = mlAngleNormalise(t * twist - (m_phase + mlTwoPi * f));
      float sine = 0.0f;
      float cosine = 0.0f;
      mlSinCosFast(theta, &sine, &cosine);
      // Overwritten for each strand and point, so the voice follows the last strand at the last
      // inner point.
      pitchSine = sine;
      pitched = true;
      mlVector3D point;
      if (c == 3) {
        point = j == c_centreStrand ? at.position : at.position + a * (sine * radius) + b * (cosine * radius);
      } else if (c == 2) {
        // Strand 1 is half a turn behind, and its minus sign cancels that for b only, making it
        // strand 0 mirrored across a. At an angle of 90 degrees they stand at +radius and -radius
        // on a; at 0 both are at +radius on b, so the strands cross there.
        point = j == 0 ? at.position + a * (sine * radius) + b * (cosine * radius)
                       : at.position + a * (sine * radius) - b * (cosine * radius);
      } else if (c == 1) {
        point = at.position + a * (sine * radius) + b * (cosine * radius);
      } else {
        continue;
      }
      if (gxxParticleContext_Ribbon* context = GetStrand(row, j).context) context->SetControlPoint(k, point);
    }
  }
  // The last setting of the frame is the one heard.
  if (pitched && m_voice != 0)
    if (gmLoopingSoundPlayer* loops = gmLoopingSoundPlayer::Instance())
      loops->SetVoicePitch(m_voice, 1.0f + 0.01f * pitchSine, true);
}

// Inactive segments have their strands hidden; active ones are reshaped from the logic's current
// curve. Rows stop at whichever is smaller, the grid or the logic's segment count.
void gmRibbonBeamProjectile::UpdateEffects() {
  gmWeaponLogic2_RibbonBeam* logic = GetRibbonLogic();
  if (logic == nullptr) return;
  for (int row = 0; row < m_rows && row < gmWeaponLogic2_RibbonBeam::c_segmentCount; ++row) {
    if (!logic->GetSegment(row).active) {
      for (int j = 0; j < m_strands; ++j) HideStrand(GetStrand(row, j));
      continue;
    }
    ShapeRow(row);
  }
}

void gmRibbonBeamProjectile::EndEffects() {
  for (int i = 0; i < m_rows * m_strands; ++i) HideStrand(m_grid[i]);
  StopVoice();
}

// Readies the projectile for reuse. Clearing the reported holds without logging means the next
// hold is logged even if it is the same creature. The voice is left alone here; EndEffects is what
// stops it.
void gmRibbonBeamProjectile::Reset() {
  for (int i = 0; i < m_rows * m_strands; ++i) HideStrand(m_grid[i]);
  for (const gmCreatureBase*& held : m_reported) held = nullptr;
  m_phase = 0.0f;
  DisableCollision();
}

// Any world impact ends the whole beam's visuals and sound; the event's details aren't read.
void gmRibbonBeamProjectile::WorldImpactOccur(gmSurfaceImpactManager::ImpactEvent&) {
  EndEffects();
  StopVoice();
}

void gmRibbonBeamProjectile::ObjectImpactOccur(gmSurfaceImpactManager::ImpactEvent&) {
  EndEffects();
  StopVoice();
}
