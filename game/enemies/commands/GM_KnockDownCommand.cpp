/*
 * Takes a body from a heavy hit to the ground and back onto its feet. Start picks a state from the
 * hit, then either plays a knock-down clip with a slide or hands the body to a ragdoll and pushes
 * it. Update advances that state: the ragdoll states lead into settling, settling into getting up,
 * and the end of the clip into Stop. AddDamage can push a fallen body again and change its state
 * on the way. StopCommon undoes what the start and the states changed: suspended clips, the pinned
 * joint, the ground mode and the borrowed beam, vortex and implosion pointers.
 */
#include "game/enemies/commands/GM_KnockDownCommand.h"

#include "animation/AN_AnimationActor.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModel.h"
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/enemies/commands/GM_RagdollBlast.h"
#include "game/enemies/commands/GM_SlideHelper.h"
#include "game/flow/lod/GM_SwitcherAnimationActor.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/weapons/launcher/GM_LauncherImpactDarkVitrion.h"
#include "game/weapons/launcher/GM_LauncherProjectile_Vortex.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "game/weapons/tractorbeam/GM_TractorBeamProjectile.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"
#include "graphics/scene/GX_SceneUtil.h"

#include <algorithm>
#include <cmath>

namespace gmKnockDownCommandImpl {

// Damage types.
constexpr int c_meleeLight = 0x2;
// The types are single bits, and a hit can carry several of them at once.
constexpr int c_meleeHeavy = 0x4;
constexpr int c_blast = 0x10;
constexpr int c_explosion = 0x20;
constexpr int c_launch = 0x80;
constexpr int c_emp = 0x100;
constexpr int c_tractorBeam = 0x200;
constexpr int c_vortex = 0x800;
constexpr int c_implosion = 0x1000;
// The state of the shield raised (AI state flag).
constexpr std::uint64_t c_shieldRaised = 0x20000;
// A jet boss this far above the ground keeps its flight.
constexpr float c_jetBossHeight = 2.0f;
// The ragdoll joints pushed, held and read.
constexpr int c_upperJoints[] = {12, 9, 7, 6};
constexpr int c_lowerJoints[] = {1, 4};
constexpr int c_heldJoint = 8;
constexpr int c_hipJoints[] = {0, 3};
// Playback by the hit location's suggested mass.
constexpr float c_lightMass = 800.0f;
constexpr float c_heavyMass = 1600.0f;
constexpr float c_massRange = 2400.0f;
constexpr float c_heaviestSpeed = 0.6666667f;
// The EMP's stay-down time by the distance from the blast.
constexpr float c_empNearTime = 7.0f;
// Between the near and far distances the time falls in a straight line from the near time to this
// one.
constexpr float c_empFarTime = 1.0f;
constexpr float c_empNear = 1.0f;
constexpr float c_empFar = 100.0f;
// The tractor beam drops a body it pulls in by more than this.
constexpr float c_beamSlack = 6.5f;
// Seconds after which the vortex lets go, even of a body still in its range.
constexpr float c_vortexHold = 1.0f;
// Handed to ApplyExplosion as its strength; the negative sign turns the push into a pull towards
// the centre.
constexpr float c_implosionPull = -500.0f;
// The most speed of the body's own motion that is added to the joints after an explosion.
constexpr float c_modelCentreSpeed = 20.0f;
// Settling: a body at rest this long, or down this long, gets up.
constexpr float c_restMovement = 1.0f;
constexpr float c_restUpTime = 3.0f;
// The ragdoll's own rest flag is believed only after this much ragdoll time.
constexpr float c_restFlagTime = 2.0f;
constexpr float c_longestDown = 10.0f;
constexpr float c_weightFade = 0.3f;
// Where the knock-down clip is entered, in seconds, when it stands in for a get-up clip.
constexpr float c_getUpPercentTime = 0.7f;
constexpr float c_collisionThreshold = 1.0f;

// One matching bit is enough, so callers can pass a union of types.
bool Has(int hitType, int bits) {
  return (hitType & bits) != 0;
}

}  // namespace gmKnockDownCommandImpl

using namespace gmKnockDownCommandImpl;

gmKnockDownCommand::gmKnockDownCommand(gmActorSimple* actor)
    : gmCommandBase(actor), m_data(std::make_unique<KnockDownData>()) {}

gmKnockDownCommand::~gmKnockDownCommand() = default;

// Null is an ordinary answer: callers then drive the actor's own animation controllers instead of
// the mixer.
gmAnimationMixer* gmKnockDownCommand::Mixer() const {
  return GetActor() != nullptr ? GetActor()->GetMixer() : nullptr;
}

// The type is a set of bits; the 0 for a missing creature matches none of the tests in
// StartRagDoll.
std::uint64_t gmKnockDownCommand::CreatureType() const {
  const gmCreatureBase* creature = GetActor() != nullptr ? GetActor()->GetCreature() : nullptr;
  return creature != nullptr ? creature->GetCreatureType() : 0;
}

// Looked up afresh on each call. A slot of -1 means the body has no ragdoll; otherwise the mixer's
// table is tried first and then the animation actor's controller of the ragdoll source name. A
// controller of another class comes back as null.
gmAnimationControllerRagdoll* gmKnockDownCommand::GetRagdollController() const {
  if (m_data->ragdollSlot == -1) return nullptr;
  anAnimationController* controller = nullptr;
  if (gmAnimationMixer* mixer = Mixer()) controller = mixer->GetProceduralAnimationController(m_data->ragdollSlot);
  if (controller == nullptr)
    if (anAnimationActor* actor = GetAnimActor()) controller = actor->GetController(qorString(gmRagDollManager::c_sourceName));
  return dynamic_cast<gmAnimationControllerRagdoll*>(controller);
}

gmRagDoll* gmKnockDownCommand::RagDoll() const {
  const gmAnimationControllerRagdoll* controller = GetRagdollController();
  return controller != nullptr ? controller->GetRagDoll() : nullptr;
}

// The first match wins, so the order of the tests ranks the causes: a hit of type 0x102 carries
// both EMP and light melee and gives the EMP state. The explosive weapons are tested before the
// blast bits, so that they get the blast state with its own force and centre.
int gmKnockDownCommand::GetKnockDownState(const gmDamageDetails& hit) const {
  const int type = hit.hitType;
  const bool jetBoss = IsType(c_jetBoss);
  if (jetBoss) {
    float height = 0.0f;
    if (gmSceneNodeHeightMapHelper* ground = GetActor()->GetHeightMapHelper()) {
      bool raised = false;
      height = ground->GetHeightAboveGround(raised);
    }
    // High in the air the kind of hit doesn't matter; at 1.5 units the boss goes through the same
    // tests as the others.
    if (height > c_jetBossHeight) return KnockDown_JetBoss;
  }
  if (Has(type, c_launch)) return KnockDown_Launch;
  if (Has(type, c_emp)) return KnockDown_EMP;
  if (Has(type, c_meleeHeavy | c_meleeLight)) return KnockDown_Push;
  const int weapon = hit.weaponType;
  if (weapon == gmRagdollBlast::c_explosionBlast || weapon == gmRagdollBlast::c_grenadeLauncher ||
      weapon == gmRagdollBlast::c_limpetMine || weapon == gmRagdollBlast::c_dropMine)
    return KnockDown_Blast;
  if (Has(type, c_blast | c_explosion)) return KnockDown_Explosion;
  if (Has(type, c_tractorBeam)) return KnockDown_TractorBeam;
  if (Has(type, c_vortex)) return KnockDown_Vortex;
  if (Has(type, c_implosion)) return KnockDown_Implosion;
  // A jet boss near the ground takes the explosion state where other bodies would fall in their
  // clip.
  return jetBoss ? KnockDown_Explosion : KnockDown_Animated;
}

// Needs an actor. The strength and direction are settled before the state is entered, because both
// the slide and the ragdoll pushes read them.
bool gmKnockDownCommand::Start(const gmDamageDetails& hit) {
  gmActorSimple* actor = GetActor();
  m_active = true;
  m_restTimer = 0.0f;
  m_stayDownTime = 0.0f;
  m_stayDownClock = 0.0f;
  m_ragdollTime = 0.0f;
  m_knockDirection = hit.direction;
  // A vortex or an implosion moves the ragdoll through the object that caught it, so no strength
  // is derived from the hit.
  if (!Has(hit.hitType, c_vortex | c_implosion)) {
    const float cap = IsType(c_sentryDrone) ? c_droneStrengthCap : c_strengthCap;
    m_strength = m_data->useHitForce ? std::min(c_forceShare * hit.pushStrength, cap) : 0.0f;
    // A weak hit, or a body that ignores hit force and so has a strength of 0, still gets the
    // lowest strength, and its direction is replaced too.
    if (m_strength < c_lowestStrength) {
      m_strength = c_lowestStrength;
      m_knockDirection = gmSlideHelper::AttackerFacingOrBackward(*actor);
    }
  }
  m_knockDirection.NormaliseSafe();
  const gmRagDollManager* ragdolls = gmRagDollManager::GetInstance();
  const bool ragdoll = ragdolls != nullptr && ragdolls->IsRagDollAvailable(1) && m_data->ragdollSlot != -1;
  // Without an available ragdoll even an explosion or an EMP is played as the animated fall.
  m_state = ragdoll ? GetKnockDownState(hit) : KnockDown_Animated;
  // A body with no ragdoll controller to play falls as an animated one.
  if (m_state != KnockDown_Animated && GetRagdollController() == nullptr) {
    gmRagDollManager::ApplySource(GetAnimActor());
    // StartRagDoll uses the controller without testing it, so no ragdoll state may pass this point
    // without one.
    if (GetRagdollController() == nullptr) m_state = KnockDown_Animated;
  }
  const mlVector3D at = actor->GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmKnockDownCommand: %d knocked down in state %d (hit type 0x%x, weapon %d) at %.2f %.2f %.2f\n",
      gmSlideHelper::CreatureId(*actor), m_state, hit.hitType, hit.weaponType, at.x, at.y, at.z));
  if (m_state == KnockDown_Animated) {
    StartAnimated(hit);
  } else if (m_state >= KnockDown_Explosion && m_state <= KnockDown_JetBoss) {
    StartRagDoll(hit);
  } else {
    qorFatalErrorMinimal();
  }
  // An EMP keeps the body down longer, whether it fell as a ragdoll or in its clip.
  if (m_state == KnockDown_EMP || (m_state == KnockDown_Animated && Has(hit.hitType, c_emp))) {
    const float d = (hit.position - actor->GetCreature()->GetPosition()).Magnitude();
    if (d <= c_empNear) {
      m_stayDownTime = c_empNearTime;
    } else if (d < c_empFar) {
      // At a distance of 50.5 this is 7 - 6 / 99 * 49.5 = 4 s; the line meets the 7 s and 1 s of
      // the branches around it at its two ends.
      m_stayDownTime = c_empNearTime - (c_empNearTime - c_empFarTime) / (c_empFar - c_empNear) * (d - c_empNear);
    } else {
      m_stayDownTime = c_empFarTime;
    }
  }
  // Ground mode is off while the body is down, except for the drone, whose mode isn't touched
  // here.
  if (!IsType(c_sentryDrone)) actor->SetGroundMode(0);
  StartCommand();
  return true;
}

// Treats the strength as a speed: the slide would cover strength times slide time, and ClipSlide
// may shorten that distance. The speed is then derived back from it, so a slide cut to half its
// length runs at half the speed for the same time.
void gmKnockDownCommand::StartAnimated(const gmDamageDetails&) {
  gmActorSimple* actor = GetActor();
  m_slideDistance = c_slideTime * m_strength;
  m_facing = gmSlideHelper::FacingAgainst(m_knockDirection);
  m_slideDistance = gmSlideHelper::ClipSlide(*actor, m_knockDirection, m_slideDistance);
  m_strength = m_slideDistance / c_slideTime;
  // Without a collision helper or material the mass stays 0, which gives normal playback speed.
  float mass = 0.0f;
  const gmHitLocationCollisionHelper* hitLocation = actor->GetHitLocationCollision();
  const gmCollisionHelper* helper = hitLocation != nullptr ? hitLocation->GetCollisionHelper() : nullptr;
  if (helper != nullptr && helper->material != nullptr) mass = helper->material->suggestedMass;
  if (mass <= c_lightMass) {
    m_playbackSpeed = 1.0f;
  } else if (mass < c_heavyMass) {
    // A mass of 1200 plays at 1 - 400 / 2400 = 0.83. At 1600 the formula reaches two thirds, the
    // constant used above it, so the speed has no jump.
    m_playbackSpeed = 1.0f - (mass - c_lightMass) / c_massRange;
  } else {
    m_playbackSpeed = c_heaviestSpeed;
  }
  const int anim = m_data->knockDownAnim;
  if (gmAnimationMixer* mixer = Mixer()) {
    gmStartAnimDesc desc = c_defaultStartAnimDesc;
    // The mixer takes a duration rather than a speed, hence the inverse: two thirds of the speed
    // is 1.5 times the length.
    desc.durationScale = 1.0f / m_playbackSpeed;
    mixer->StartAnim(anim, desc);
  } else {
    actor->StartAnim(anim, 1.0f, false);
    if (anAnimationController* controller = GetAnimController(anim)) controller->SetSpeed(m_playbackSpeed);
  }
  m_currentAnim = anim;
}

// Sets up the controller, silences the clips, starts the ragdoll and only then pushes it, since
// ApplyEffect needs a doll to act on. The beam, vortex and implosion states also remember what
// holds the body, for their updates.
void gmKnockDownCommand::StartRagDoll(const gmDamageDetails& hit) {
  gmAnimationControllerRagdoll* controller = GetRagdollController();
  const std::uint64_t type = CreatureType();
  // The type bits are tested in order and the first match counts; a creature matching none of them
  // keeps this body type.
  int body = 9;
  if ((type & c_lightSoldier) != 0) {
    body = 1;
  } else if ((type & c_mediumSoldier) != 0) {
    body = 5;
  } else if ((type & c_sergeant) != 0) {
    body = 3;
  } else if ((type & c_jetSniper) != 0) {
    body = 4;
  } else if ((type & c_shieldArm) != 0) {
    body = 6;
  } else if ((type & c_guerrilla) != 0) {
    body = 7;
  } else if ((type & c_tankBoss) != 0) {
    body = 8;
  }
  controller->SetRagDollType(body);
  controller->SetRagDollActor(GetAnimActor());
  controller->SetRagDollSecondActor(GetAnimActor());
  gmAnimationMixer* mixer = Mixer();
  // The clips are silenced so that they don't work against the ragdoll's pose. Stopping the
  // procedural animations has to come before the ragdoll is started, as the ragdoll can be one of
  // them.
  if (mixer != nullptr) {
    mixer->FadeOutAllAnims(0.001f);
    mixer->SuspendAllAnims(true);
    mixer->StopAllProceduralAnims();
  }
  // The controller may have come from the animation actor instead of the mixer's table, and
  // starting the slot would then not start it.
  if (mixer != nullptr && mixer->GetProceduralAnimationController(m_data->ragdollSlot) == controller) {
    mixer->StartProceduralAnim(m_data->ragdollSlot);
  } else {
    // The body's own "ragdoll" controller, outside the mixer's procedural table.
    controller->SetPlaying(true);
    controller->SetWeight(1.0f);
  }
  // No clip of this command is playing while the ragdoll has the body.
  m_currentAnim = -1;
  if (controller->GetRagDoll() == nullptr) qorFatalErrorMinimal();
  ApplyEffect(m_state, hit);
  if (m_state == KnockDown_TractorBeam) {
    // A projectile of another class becomes null here; CatchBeam stores the null and the next
    // UpdateBeam lets the body settle.
    CatchBeam(dynamic_cast<gmTractorBeamProjectile*>(hit.projectile));
  } else if (m_state == KnockDown_Vortex) {
    // The cast isn't checked at run time: a hit with the vortex type must carry a vortex object.
    // The same goes for the implosion below.
    m_vortex = static_cast<gmLauncherProjectile_Vortex*>(hit.carriedObject);
    // The joint is pinned so that UpdateVortex can place it while the rest of the doll hangs from
    // it.
    controller->GetRagDoll()->SetJointFixed(c_heldJoint, true);
    m_vortexTime = 0.0f;
  } else if (m_state == KnockDown_Implosion) {
    m_implosion = static_cast<gmLauncherImpactDarkVitrion*>(hit.carriedObject);
    // Copied from the hit because UpdateImplosion pulls towards this centre long after the hit has
    // been handled.
    m_implosionCentre = hit.position;
    m_implosionDirection = hit.direction;
    m_implosionForce = hit.pushStrength;
  }
}

// Keeps the projectile even when it has no beam, which UpdateBeam then notices and releases. The
// beam's length at this moment is the measure for deciding later that it has pulled in.
void gmKnockDownCommand::CatchBeam(gmTractorBeamProjectile* projectile) {
  m_beamProjectile = projectile;
  if (projectile == nullptr || !projectile->HasBeam()) return;
  m_beamHead = projectile->GetHeadPosition();
  m_beamTail = projectile->GetTailPosition();
  m_beamLength = (m_beamHead - m_beamTail).Magnitude();
  if (gmRagDoll* ragdoll = RagDoll()) ragdoll->SetJointFixed(c_heldJoint, true);
}

// A body without a collision model gives 0, so an explosion's centre is then not lowered below the
// hit.
float gmKnockDownCommand::HitLocationRadius() const {
  const gmHitLocationCollisionHelper* hitLocation = GetActor()->GetHitLocationCollision();
  const gmCollisionHelper* helper = hitLocation != nullptr ? hitLocation->GetCollisionHelper() : nullptr;
  return helper != nullptr && helper->GetCollisionModel() != nullptr ? helper->GetCollisionModel()->GetRadius() : 0.0f;
}

// Passes the body's motion before the fall on to the ragdoll. The velocity is added to what each
// joint already has, so an earlier push is kept.
void gmKnockDownCommand::ApplyModelCentreVelocity(gmRagDoll& ragdoll) const {
  mlVector3D v = GetActor()->GetModelCentreVelocity();
  const float length = v.Magnitude();
  // Only shortens the vector: a speed of 40 is scaled by 0.5 to 20, while a speed of 10 stays as
  // it is.
  if (length > 0.0f) v *= std::min(c_modelCentreSpeed / length, 1.0f);
  for (int j = 0; j < ragdoll.GetJointCount(); ++j) ragdoll.SetJointVelocity(j, ragdoll.GetJointVelocity(j) + v);
}

// The kind is passed in rather than read from m_state, because AddDamage pushes a body whose state
// may stay as it was. Beam, vortex and implosion have no case, as their own updates move the doll.
void gmKnockDownCommand::ApplyEffect(int kind, const gmDamageDetails& hit) {
  gmRagDoll* ragdoll = RagDoll();
  if (ragdoll == nullptr) return;
  const gmActorSimple* actor = GetActor();
  const gmCreatureBase* creature = actor->GetCreature();
  const mlVector3D up(0.0f, 0.0f, 1.0f);
  switch (kind) {
    case KnockDown_EMP:
    case KnockDown_Launch: {
      const mlVector3D velocity = creature != nullptr ? creature->GetVelocity() : mlVector3DZero;
      // Sets every joint to one velocity, replacing what it had; the impacts after it then lift
      // the upper joints and drive the lower ones along the knock.
      const mlVector3D v = (hit.direction * hit.pushStrength + velocity) * 1.1f;
      for (int j = 0; j < ragdoll->GetJointCount(); ++j) ragdoll->SetJointVelocity(j, v);
      // A medium soldier gets 750 upwards and 300 along the knock, the others 500 and 200.
      const float k = IsType(c_mediumSoldier) ? 150.0f : 100.0f;
      for (const int j : c_upperJoints) ragdoll->ApplyPointImpact(j, up * (k * 5.0f));
      for (const int j : c_lowerJoints) ragdoll->ApplyPointImpact(j, m_knockDirection * (k * 2.0f));
      break;
    }
    case KnockDown_Push: {
      const auto* ai = dynamic_cast<const gmCreatureAI*>(creature);
      // A raised shield leaves a twentieth of the push: 100 instead of 2000 on each upper joint.
      const float s = ai != nullptr && (ai->GetStateFlags() & c_shieldRaised) != 0 ? 0.05f : 1.0f;
      for (const int j : c_upperJoints) ragdoll->ApplyPointImpact(j, m_knockDirection * (2000.0f * s));
      break;
    }
    case KnockDown_Explosion:
      // The centre is moved below the hit by a share of the body's radius, so that the burst also
      // throws the body upwards.
      ragdoll->ApplyExplosion(hit.position - up * (gmRagdollBlast::c_hitLowering * HitLocationRadius()),
                              hit.pushStrength);
      ApplyModelCentreVelocity(*ragdoll);
      break;
    case KnockDown_Blast: {
      const float force = gmRagdollBlast::Force(hit);
      const mlVector3D centre = gmRagdollBlast::Centre(actor->GetPosition(), hit.position, HitLocationRadius());
      ragdoll->ApplyExplosion(centre, force);
      ApplyModelCentreVelocity(*ragdoll);
      break;
    }
    case KnockDown_JetBoss: {
      // The boss keeps a little more than its flight speed and falls along its path; the direction
      // of the hit plays no part.
      const mlVector3D v = (creature != nullptr ? creature->GetVelocity() : mlVector3DZero) * 1.2f;
      for (int j = 0; j < ragdoll->GetJointCount(); ++j) ragdoll->SetJointVelocity(j, v);
      break;
    }
    default:
      break;
  }
}

// Handles a hit on a body that is already down. The types returned on here change nothing, among
// them the collision type that CollisionDamage puts on its own hits.
void gmKnockDownCommand::AddDamage(const gmDamageDetails& hit) {
  const int type = hit.hitType;
  if (Has(type, c_launch | c_emp | c_meleeLight | c_meleeHeavy | c_collisionHit | c_vortex | c_implosion)) return;
  // A body already on a beam isn't caught a second time.
  if (Has(type, c_tractorBeam) && m_state == KnockDown_TractorBeam) return;
  const int k = GetKnockDownState(hit);
  if (RagDoll() == nullptr) {
    // With no doll to push, a body that is getting up is knocked down anew, while one still
    // falling in its clip just finishes it.
    if (m_state == KnockDown_GettingUp) Start(hit);
    return;
  }
  // An airborne jet boss that is hit again is pushed as by an explosion, not given its flight
  // speed a second time.
  if (k == KnockDown_Explosion || k == KnockDown_JetBoss) {
    ApplyEffect(KnockDown_Explosion, hit);
    // An EMP state stays, so that its time on the ground still runs out; the push has been given
    // all the same.
    if (m_state != KnockDown_EMP) m_state = KnockDown_Explosion;
    // The time at rest starts again after a push.
    m_restTimer = 0.0f;
  } else if (k == KnockDown_Blast) {
    ApplyEffect(KnockDown_Blast, hit);
    if (m_state != KnockDown_EMP) m_state = KnockDown_Blast;
    m_restTimer = 0.0f;
  } else if (k == KnockDown_TractorBeam) {
    auto* projectile = dynamic_cast<gmTractorBeamProjectile*>(hit.projectile);
    // Without a beam projectile the body stays in the state it was in.
    if (projectile == nullptr) return;
    CatchBeam(projectile);
    m_state = KnockDown_TractorBeam;
  }
}

// Without a mixer, a clip that has no controller counts as finished, so nothing waits for a clip
// that can't play.
bool gmKnockDownCommand::AnimFinished(int anim, float dt) const {
  if (gmAnimationMixer* mixer = Mixer()) return mixer->FinishesWithinTime(anim, dt);
  const anAnimationController* controller = GetAnimController(anim);
  return controller == nullptr || controller->IsFinished();
}

void gmKnockDownCommand::Update(float dt) {
  if (!m_active) return;
  // Time since the ragdoll took over; settling adds its own share in its case below.
  if (m_state >= KnockDown_Explosion && m_state <= KnockDown_JetBoss) m_ragdollTime += dt;
  switch (m_state) {
    case KnockDown_Animated:
      UpdateAnimated(dt);
      break;
    case KnockDown_Explosion:
    case KnockDown_Blast:
    case KnockDown_Launch:
    case KnockDown_Push:
    case KnockDown_JetBoss:
      // These states last a single update: their whole push was given when they were entered, and
      // the doll now only has to come to rest.
      m_state = KnockDown_Settling;
      break;
    case KnockDown_EMP:
      // Both times count from the start of the fall, so an EMP close by keeps the body from
      // settling for 7 s.
      if (m_ragdollTime >= m_stayDownTime) m_state = KnockDown_Settling;
      break;
    case KnockDown_TractorBeam:
      UpdateBeam();
      break;
    case KnockDown_Vortex:
      UpdateVortex(dt);
      break;
    case KnockDown_Implosion:
      UpdateImplosion();
      break;
    case KnockDown_Settling:
      m_ragdollTime += dt;
      UpdateSettling(dt);
      break;
    case KnockDown_GettingUp:
      UpdateGettingUp(dt);
      break;
    default:
      qorFatalErrorMinimal();
  }
  CollisionDamage();
}

// Plays the fall by the clip's own time: the slide comes first, then a hold on the ground if there
// is a time to stay down, then the rest of the clip until it ends.
void gmKnockDownCommand::UpdateAnimated(float dt) {
  gmActorSimple* actor = GetActor();
  // Counted from the start of the fall, so the slide uses up part of the time to stay down.
  if (m_stayDownTime > 0.0f) m_stayDownClock += dt;
  const int anim = m_data->knockDownAnim;
  if (AnimFinished(anim, dt)) {
    if (!IsType(c_sentryDrone)) actor->SetGroundMode(1);
    Stop();
    return;
  }
  gmAnimationMixer* mixer = Mixer();
  anAnimationController* controller = mixer == nullptr ? GetAnimController(anim) : nullptr;
  const float t = mixer != nullptr ? mixer->GetTime(anim) : (controller != nullptr ? controller->GetTime() : 0.0f);
  if (t < c_slideEndTime) {
    float speed = m_strength;
    // Full speed up to the first time, then a straight fade to nothing: halfway between the two
    // times the body slides at half speed.
    if (t > c_slideFullTime) speed *= 1.0f - (t - c_slideFullTime) / (c_slideEndTime - c_slideFullTime);
    actor->SetPosition(actor->GetPosition() + m_knockDirection * (speed * dt));
    // A fixed share of the remaining turn each update, not scaled by dt.
    actor->SetOrientation(mlQuaternionInterpolate(c_turnFraction, actor->GetOrientation(), m_facing, 0));
    // The slide follows the knock direction alone, so the body is set back onto the ground after
    // each step; the drone is left at its height.
    if (!IsType(c_sentryDrone))
      if (gmSceneNodeHeightMapHelper* ground = actor->GetHeightMapHelper()) ground->NormaliseToGround();
    return;
  }
  if (mixer != nullptr) {
    const bool hold = m_stayDownTime > 0.0f && m_stayDownClock < m_stayDownTime;
    // Playback at 0 freezes the clip until the time to stay down has passed. After that it runs at
    // normal speed, without the slowing by mass. The branch without a mixer has no such hold.
    mixer->SetPlaybackSpeed(anim, hold ? 0.0f : 1.0f);
  } else if (controller != nullptr) {
    controller->SetSpeed(1.0f);
  }
}

// Frees the joint that the beam or the vortex had pinned, without which the doll would stay
// hanging there, and lets it settle.
void gmKnockDownCommand::Release() {
  if (gmRagDoll* ragdoll = RagDoll()) ragdoll->SetJointFixed(c_heldJoint, false);
  m_state = KnockDown_Settling;
}

// Holds the pinned joint at the beam's new tail, offset by the direction of the last update and
// the length at the catch. A missing projectile or a beam of no length gives no direction, so the
// body is let go.
void gmKnockDownCommand::UpdateBeam() {
  const mlVector3D d = m_beamHead - m_beamTail;
  mlVector3D along = d;
  if (m_beamProjectile == nullptr || !along.NormaliseSafe()) {
    Release();
    return;
  }
  if (!m_beamProjectile->HasBeam()) {
    Release();
    m_beamProjectile = nullptr;
    return;
  }
  m_beamHead = m_beamProjectile->GetHeadPosition();
  m_beamTail = m_beamProjectile->GetTailPosition();
  // The beam has pulled in: one caught at a length of 20 drops the body once it is shorter than
  // 13.5.
  if ((m_beamHead - m_beamTail).Magnitude() < m_beamLength - c_beamSlack) {
    Release();
    m_beamProjectile = nullptr;
    return;
  }
  if (gmRagDoll* ragdoll = RagDoll()) ragdoll->SetJointPosition(c_heldJoint, m_beamTail + along * m_beamLength);
}

void gmKnockDownCommand::UpdateVortex(float dt) {
  gmRagDoll* ragdoll = RagDoll();
  if (m_vortex == nullptr || !m_vortex->IsActive() || ragdoll == nullptr) {
    Release();
    return;
  }
  m_vortexTime += dt;
  // Both the time limit and the range must hold; leaving either one drops the body for good, since
  // the state changes.
  if (m_vortexTime <= c_vortexHold && m_vortex->IsInRange(ragdoll->GetCentre())) {
    const mlVector3D to = m_vortex->GetVortexPullPosition(m_vortexTime);
    ragdoll->SetJointPosition(c_heldJoint, to);
    const mlVector3D centre = ragdoll->GetCentre();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmKnockDownCommand: %d held by the vortex at %.2f s, its body at %.2f %.2f %.2f, pulled to %.2f %.2f %.2f\n",
        gmSlideHelper::CreatureId(*GetActor()), static_cast<double>(m_vortexTime), static_cast<double>(centre.x),
        static_cast<double>(centre.y), static_cast<double>(centre.z), static_cast<double>(to.x),
        static_cast<double>(to.y), static_cast<double>(to.z)));
  } else {
    Release();
  }
}

// Pulls at every update, not scaled by dt, until the implosion is done. No joint was pinned for
// it, so the state can go to settling without Release.
void gmKnockDownCommand::UpdateImplosion() {
  gmRagDoll* ragdoll = RagDoll();
  // Without its implosion or its ragdoll nothing pulls the body any more: it settles.
  if (m_implosion == nullptr || ragdoll == nullptr ||
      m_implosion->GetPhase() == gmLauncherImpactDarkVitrion::Phase_Done) {
    m_state = KnockDown_Settling;
    return;
  }
  ragdoll->ApplyExplosion(m_implosionCentre, c_implosionPull);
}

// Waits until the body may get up, moves the actor to where the doll lies and starts a get-up
// clip. With a mixer the ragdoll's pose is faded out under that clip; without one the ragdoll is
// simply stopped.
void gmKnockDownCommand::UpdateSettling(float dt) {
  gmActorSimple* actor = GetActor();
  gmAnimationControllerRagdoll* controller = GetRagdollController();
  gmRagDoll* ragdoll = controller != nullptr ? controller->GetRagDoll() : nullptr;
  // A missing doll counts as lying still, so the body still gets up when the rest timer runs out.
  bool atRest = ragdoll == nullptr;
  if (ragdoll != nullptr) {
    const int joints = ragdoll->GetJointCount();
    mlVector3D mean = mlVector3DZero;
    for (int j = 0; j < joints; ++j) mean = mean + ragdoll->GetJointVelocity(j);
    if (joints > 0) mean *= 1.0f / static_cast<float>(joints);
    // Half the joints must touch something and the average velocity must be small: 6 contacts are
    // enough for 13 joints. Joints moving in opposite directions cancel out in that average.
    atRest = ragdoll->m_numContacts >= joints / 2 && mean.Magnitude() < c_restMovement;
  }
  // The timer adds up and isn't cleared by movement in between; a new push or a new start clears
  // it.
  if (atRest) m_restTimer += dt;
  const bool restFlag = ragdoll != nullptr && ragdoll->m_atRest;
  // Three ways up: the doll's own rest flag after 2 s, 3 s of measured rest, or 10 s in all, so a
  // doll that never comes to rest can't stay down for good.
  const bool up = (restFlag && m_ragdollTime >= c_restFlagTime) || m_ragdollTime >= c_longestDown ||
                  m_restTimer >= c_restUpTime;
  if (!up) return;
  // Face down: the doll's normal axis points down.
  const bool faceDown = ragdoll != nullptr && ragdoll->m_dollAxes[1].z < 0.0f;
  int anim = faceDown ? m_data->getUpFrontAnim : m_data->getUpBackAnim;
  const bool fallback = m_data->getUpFrontAnim == -1 || m_data->getUpBackAnim == -1;
  // If either get-up clip is missing, neither is used, and the later part of the knock-down clip
  // raises the body whichever way it lies.
  if (fallback) anim = m_data->knockDownAnim;
  if (gmAnimationMixer* mixer = Mixer()) {
    // A light soldier is moved to the midpoint between two hip joints of the doll, the others stay
    // at the actor's position; either point is then adjusted to the ground.
    mlVector3D position = actor->GetPosition();
    if (IsType(c_lightSoldier) && ragdoll != nullptr)
      position = (ragdoll->GetJointPosition(c_hipJoints[0]) + ragdoll->GetJointPosition(c_hipJoints[1])) * 0.5f;
    gmScriptRoutines::AdjustToGround(position);
    actor->SetPosition(position);
    if (ragdoll != nullptr) {
      const mlVector3D spine = ragdoll->m_dollAxes[2];
      // The spine is reversed for a body on its back. The two cross products then keep just its
      // level part as the forward axis: (0.6, 0, 0.8) becomes (1, 0, 0). A spine that points
      // straight up leaves no side axis, and the orientation stays as it was.
      const mlVector3D u = ragdoll->m_dollAxes[1].z < 0.0f ? spine : mlVector3D(-spine.x, -spine.y, -spine.z);
      const mlVector3D z(0.0f, 0.0f, 1.0f);
      mlVector3D side = mlVectorCross(z, u);
      if (side.NormaliseSafe()) {
        mlVector3D forward = mlVectorCross(side, z);
        forward.NormaliseSafe();
        actor->SetOrientation(mlQuaternionFromRotationMatrix(mlMatrix3x3(forward, side, z)));
      }
    }
    // The actor has just been moved in one jump, so the motion interpolators are set to the new
    // place instead of blending towards it from the old one.
    if (auto* model = dynamic_cast<gmSwitcherAnimationActor*>(GetAnimActor())) {
      mlTransform world;
      gxSceneUtil::BuildLocalToWorldTransform(world, model);
      for (gxSceneStateSwitcher* switcher : model->GetSwitchers())
        if (auto* interpolator = dynamic_cast<gxSceneNodeMotionInterpolator*>(switcher)) interpolator->Teleport(world);
    }
    if (controller != nullptr) {
      // Pausing stops the ragdoll's motion while its weight fades to 0, so the get-up clip takes
      // over gradually.
      controller->SetPaused(true);
      controller->StartTween(anAnimationTweenType_Linear, 0.0f, c_weightFade);
    }
    // Undoes the suspension from StartRagDoll; the get-up clip is started after it.
    mixer->SuspendAllAnims(false);
    mixer->StartAnim(anim, c_defaultStartAnimDesc);
    if (fallback) {
      const float length = mixer->GetLength(anim);
      // The mixer wants a share of the clip, not seconds: for a clip of 2.8 s this is 0.25.
      if (length > 0.0f) mixer->SetPercent(anim, c_getUpPercentTime / length);
    }
  } else {
    if (controller != nullptr) controller->SetPlaying(false);
    actor->StartAnim(anim, 1.0f, false);
    if (fallback)
      if (anAnimationController* knock = GetAnimController(anim)) knock->SetTime(c_getUpPercentTime);
    // An update of no time poses the body from the new clip at once.
    if (anAnimationActor* animActor = GetAnimActor()) animActor->UpdateAnimation(0.0f);
  }
  // UpdateGettingUp waits for this clip, whichever of the three was chosen.
  m_currentAnim = anim;
  actor->SetGroundMode(1);
  m_state = KnockDown_GettingUp;
  const mlVector3D at = actor->GetPosition();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmKnockDownCommand: %d gets up %s with animation %d after %.2f s at %.2f %.2f %.2f\n",
      gmSlideHelper::CreatureId(*actor), faceDown ? "face down" : "on its back", anim, m_ragdollTime, at.x, at.y,
      at.z));
}

void gmKnockDownCommand::UpdateGettingUp(float dt) {
  if (!AnimFinished(m_currentAnim, dt)) return;
  GetActor()->SetGroundMode(1);
  Stop();
}

// Turns the ragdoll's impact on a surface into damage to its own creature.
void gmKnockDownCommand::CollisionDamage() {
  if (m_state < KnockDown_Explosion || m_state > KnockDown_JetBoss) return;
  const gmRagDoll* ragdoll = RagDoll();
  if (ragdoll == nullptr) return;
  const mlVector3D v = ragdoll->m_collisionVelocity;
  const mlVector3D n = ragdoll->m_collisionNormal;
  // The speed into the surface: a velocity of (3, 0, -5) against a normal of (0, 0, 1) gives 5.
  // Sliding along the surface gives 0, and moving away from it is clamped to 0.
  float impact = std::clamp(-(v * n), 0.0f, c_collisionCap);
  // Light touches below the threshold do no damage, so a doll lying on the ground isn't hurt over
  // and over.
  if (impact < c_collisionThreshold) impact = 0.0f;
  if (impact <= 0.0f) return;
  gmCreatureBase* creature = GetActor()->GetCreature();
  if (creature == nullptr) return;
  gmDamageDetails record;
  // This type is one that AddDamage returns on, so the damage can't push the doll again through
  // it.
  record.hitType = c_collisionHit;
  record.weaponType = c_collisionWeapon;
  record.position = creature->GetPosition();
  record.secondVector = n;
  record.amount = impact;
  mlVector3D direction = v;
  direction.NormaliseSafe();
  record.direction = direction;
  record.pushStrength = v.Magnitude();
  record.victim = creature;
  record.attacker = nullptr;
  creature->TakeDamage(record);
}

// Gives the body back to its normal animation from any state. The old state decides how the
// ragdoll is taken away, so it is reset only near the end.
void gmKnockDownCommand::StopCommon(bool snap) {
  gmActorSimple* actor = GetActor();
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmKnockDownCommand: %d stands again from state %d\n", gmSlideHelper::CreatureId(*actor), m_state));
  gmAnimationControllerRagdoll* controller = GetRagdollController();
  if (gmAnimationMixer* mixer = Mixer()) {
    // A snap stop in a ragdoll state fades the frozen pose out; otherwise the ragdoll's slot is
    // stopped at once.
    if (snap && m_state >= KnockDown_Explosion && m_state <= KnockDown_Settling && controller != nullptr) {
      controller->SetPaused(true);
      controller->StartTween(anAnimationTweenType_Linear, 0.0f, c_weightFade);
    } else if (m_data->ragdollSlot != -1) {
      mixer->StopProceduralAnim(m_data->ragdollSlot);
      // A controller played outside the mixer's table stops by itself.
      if (controller != nullptr && mixer->GetProceduralAnimationController(m_data->ragdollSlot) != controller)
        controller->SetPlaying(false);
    }
    mixer->SuspendAllAnims(false);
    for (const int anim : {m_data->knockDownAnim, m_data->getUpFrontAnim, m_data->getUpBackAnim})
      if (anim != -1) mixer->StopAnim(anim);
    if (m_data->resetAnim != -1) {
      mixer->StartAnim(m_data->resetAnim, c_defaultStartAnimDesc);
      mixer->StopAnim(m_data->resetAnim);
    }
  } else {
    if (controller != nullptr) controller->SetPlaying(false);
    if (snap)
      if (anAnimationController* knock = GetAnimController(m_data->knockDownAnim)) knock->SetPlaying(false);
  }
  // A stop can come while the beam or the vortex still holds the body, before Release has freed
  // the joint.
  if (gmRagDoll* ragdoll = controller != nullptr ? controller->GetRagDoll() : nullptr)
    ragdoll->SetJointFixed(c_heldJoint, false);
  actor->EnableCollision(true);
  actor->SetGroundMode(1);
  // From here on Stop and SnapStop do nothing until the next Start.
  m_active = false;
  m_currentAnim = -1;
  m_state = KnockDown_None;
  // These objects belong to others, so the pointers are dropped and nothing is deleted.
  m_beamProjectile = nullptr;
  m_vortex = nullptr;
  m_implosion = nullptr;
}

void gmKnockDownCommand::Stop() {
  if (m_active) StopCommon(false);
}

void gmKnockDownCommand::SnapStop() {
  if (m_active) StopCommon(true);
}

// Fills the caller's vector with one velocity for each joint, in joint order. It ends up empty
// when the command isn't active or has no doll, whatever it held before.
void gmKnockDownCommand::GetRagDollVelocitySnapshot(std::vector<mlVector3D>& out) const {
  out.clear();
  if (!m_active) return;
  const gmRagDoll* ragdoll = RagDoll();
  if (ragdoll == nullptr) return;
  for (int j = 0; j < ragdoll->GetJointCount(); ++j) out.push_back(ragdoll->GetJointVelocity(j));
}
