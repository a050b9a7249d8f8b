/*
 * Runs one punch on a clock of its own: Start begins the animation and clears the per-strike
 * flags, and Update turns elapsed time into a fraction that drives the swing sound, the damage
 * sphere, the throw and the trail. Initialise has to come before the first strike, since it looks
 * up the striking node the sphere and trail are placed on. With a mixer, Update also notices the
 * end of the animation and calls Stop, which starts the follow-on and gives the trail back.
 */
#include "game/enemies/commands/GM_PunchCommand.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/GM_CreatureBase.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/commands/GM_MeleeDamage.h"
#include "game/enemies/commands/GM_MeleeTrail.h"
#include "game/enemies/commands/GM_SlideHelper.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_PlayerManager.h"
#include "game/weapons/impacts/GM_SurfaceImpactManager.h"
#include "game/weapons/ragdoll/GM_AnimationControllerRagdoll.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <algorithm>

gmPunchCommand::PunchData::PunchData() {
  hit.windowStart = 0.29f;
  hit.windowEnd = 0.43f;
  hit.radius = 1.2f;
}

// m_data is declared before m_sphere, so the record already exists when the sphere takes its
// radius from it. Initialise copies the radius again, which picks up a value set in between.
gmPunchCommand::gmPunchCommand(gmActorSimple* actor)
    : gmCommandBase(actor),
      m_data(std::make_unique<PunchData>()),
      m_sphere(m_data->hit.radius, &gmCollisionMaterial::s_cmEnemyMeleeWeapon) {}

gmPunchCommand::~gmPunchCommand() = default;

void gmPunchCommand::Initialise() {
  if (m_initialised) return;
  m_initialised = true;
  m_elapsed = 0.0f;
  m_swingPlayed = false;
  // Without a mixer, the activity test and the length both come from this controller, so the punch
  // could not run without it.
  if (GetActor()->GetMixer() == nullptr && GetAnimController(m_data->punchAnim) == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmPunchCommand: a body without a mixer has no controller for its punch animation %d\n", m_data->punchAnim));
    qorFatalErrorMinimal();
  }
  // The lookup happens this once. A striking node changed in the record afterwards keeps the old
  // node data until LookUpNode is called again.
  m_data->hit.LookUpNode(GetAnimActor());
  m_sphere.SetRadius(m_data->hit.radius);
}

// The mixer case trusts the flag that Start sets and SnapStop clears; the other case follows the
// controller itself, so activity there ends with the animation.
bool gmPunchCommand::IsActive() {
  if (GetActor()->GetMixer() != nullptr) return m_active;
  const anAnimationController* controller = GetAnimController(m_data->punchAnim);
  return controller != nullptr && controller->IsPlaying();
}

// Uses the mixer's own percent, whereas Update tests the same window against the elapsed time. An
// inactive punch, or a body without a mixer, can be interrupted at any moment.
bool gmPunchCommand::Interruptable() {
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (!IsActive() || mixer == nullptr) return true;
  return !m_data->hit.InWindow(mixer->GetPercent(m_data->punchAnim));
}

bool gmPunchCommand::StartCommand() {
  return Start();
}

bool gmPunchCommand::Start() {
  // A running strike is not restarted, so its clock, its sphere and its trail node are left alone.
  if (IsActive()) return false;
  m_active = true;
  m_thrown = false;
  if (gmAnimationMixer* mixer = GetActor()->GetMixer())
    mixer->StartAnim(m_data->punchAnim, c_defaultStartAnimDesc);
  else
    GetActor()->StartAnim(m_data->punchAnim, 1.0f, false);
  m_elapsed = 0.0f;
  m_swingPlayed = false;
  // With no free node this stays null, and the strike goes on without a trail.
  if (m_data->motionTrail) m_trailNode = gmMeleeTrail::Take(m_data->trailPool);
  gmCommandBase::StartCommand();
  return true;
}

// Half a second into a two-second animation gives 0.25. The result is not capped at 1, so it can
// run past the end of the animation.
float gmPunchCommand::GetFraction() const {
  float length = 0.0f;
  if (const gmAnimationMixer* mixer = GetActor()->GetMixer())
    length = mixer->GetLength(m_data->punchAnim);
  else if (const anAnimationController* controller = GetAnimController(m_data->punchAnim))
    length = controller->GetLength();
  // An animation of no length is over from the start.
  return length > 0.0f ? m_elapsed / length : 1.0f;
}

// The order matters: time advances first so that each test below sees the same fraction, and the
// trail is fed last, after the strike may have stopped.
void gmPunchCommand::Update(float dt) {
  // The body updates its last command on after it has ended: nothing more of the strike happens then.
  if (!m_active) return;
  gmActorSimple* actor = GetActor();
  m_elapsed += dt;
  const float f = GetFraction();
  const auto* creature = dynamic_cast<const gmCreatureAI*>(actor->GetCreature());
  const gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  // A creature without knowledge takes its own position as the target, but the turn below is
  // skipped for it.
  const mlVector3D target = knows != nullptr ? knows->GetOpponentPosition() : actor->GetPosition();
  if (m_data->turnToTarget && knows != nullptr && GetAnimActor() != nullptr)
    gmScriptRoutines::TurnTowardsWorldPosition2D(GetAnimActor(), dt, 2.0f * mlPi, target, 0);
  if (f >= m_data->swingTime && !m_swingPlayed && m_data->swingSound != 0) {
    // Once per strike, even when every voice was busy (voice 0).
    m_swingPlayed = true;
    m_swingVoice = 0;
    if (gmOneShotSoundPlayer* sounds = gmOneShotSoundPlayer::Instance())
      m_swingVoice = sounds->PlayVoice(static_cast<gmSoundID>(m_data->swingSound), actor->GetPosition(), true,
                                       m_data->swingPriority, false, false);
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmPunchCommand: %d swings, sound %d voice %u\n",
                                                                gmSlideHelper::CreatureId(*actor), m_data->swingSound,
                                                                m_swingVoice));
  }
  gmMeleeHitData& hit = m_data->hit;
  mlVector3D point;
  // With the default window of 0.29 to 0.43, a one-second animation strikes from 0.29 s to 0.43 s.
  // A failed placement counts as being outside the window.
  if (hit.InWindow(f) && hit.PlacePoint(GetAnimActor(), hit.strikeOffset, point)) {
    // The first frame inside the window turns the sphere on and later ones sweep it. If no handler
    // was free, the sphere is still off and the next frame tries again.
    if (!m_sphere.IsOn()) {
      if (m_sphere.On(actor->GetCreature(), gmMeleeDamage(m_data->meleeType, 0), m_data->meleeType, point))
        qorPlatformOutputDebugString(qorInternal::FormatDebugString(
            "gmPunchCommand: %d strikes at %.2f %.2f %.2f\n", gmSlideHelper::CreatureId(*actor),
            static_cast<double>(point.x), static_cast<double>(point.y), static_cast<double>(point.z)));
    } else {
      m_sphere.Move(point);
    }
    // Does not depend on the sphere: a strike that found no handler can still throw the robot.
    if (m_data->throwPlayer) ThrowPlayer(point, target);
  } else if (m_sphere.IsOn()) {
    // ImpactEffects turns the sphere off, so this branch is taken once for each time the sphere
    // was on.
    ImpactEffects(m_sphere.GetPosition());
  }
  if (gmAnimationMixer* mixer = actor->GetMixer()) {
    // Stops in the frame in which the animation will run out, so the follow-on can begin without a
    // gap. The second test catches an animation that something else has stopped.
    if (m_active && (mixer->FinishesWithinTime(m_data->punchAnim, dt) || !mixer->IsPlaying(m_data->punchAnim)))
      Stop();
  }
  // After a Stop the trail node has been returned and its pointer cleared, so this then does
  // nothing.
  UpdateMotionBlurFX(f);
}

void gmPunchCommand::ImpactEffects(const mlVector3D& at) {
  const float s = m_data->hit.shakeStrength;
  // The outer distance grows with the strike: a radius of 1.2 gives 5 + 2.4 = 7.4. The shake is
  // strongest on the vertical axis, with 0.4 of the strength on each of the other two.
  if (s > 0.0f)
    gmScriptRoutines::AddWorldShake(at, c_shakeNear, c_shakeNear + 2.0f * m_data->hit.radius,
                                    mlVector3D(-0.4f * s, -0.4f * s, s));
  if (m_data->impactSound != 0) {
    if (gmOneShotSoundPlayer* sounds = gmOneShotSoundPlayer::Instance()) {
      const int voices = m_data->impactSound == c_heavyImpactSound ? 4 : 2;
      for (int i = 0; i < voices; ++i)
        sounds->PlayVoice(static_cast<gmSoundID>(m_data->impactSound), at, true, 5, false, false);
    }
  }
  // Outside the sound and shake conditions, so the handler goes back even for a strike that has
  // neither.
  m_sphere.Off();
  if (m_data->impactKind != c_noImpact) {
    if (gmSurfaceImpactManager* impacts = gmSurfaceImpactManager::s_instance) {
      gmSurfaceImpactManager::ImpactEvent event{};
      event.position = at;
      // The impact is described as a blow straight down on level ground, whatever the fist's real
      // path or the surface under it.
      event.normal = mlVector3D(0.0f, 0.0f, 1.0f);
      event.direction = mlVector3D(0.0f, 0.0f, -1.0f);
      event.hitCode = 1;
      event.hitObject = nullptr;
      event.surfaceFlags = 1;
      event.reserved = 0;
      impacts->SpawnImpact(event, static_cast<gmSurfaceImpactManager::gmImpactType>(m_data->impactKind), 0);
    }
  }
}

// Called in each frame of the window until one throw succeeds. An early return leaves m_thrown
// false, so a robot that becomes a ragdoll or comes within reach later in the window can still be
// thrown.
void gmPunchCommand::ThrowPlayer(const mlVector3D& strikePoint, const mlVector3D& target) {
  if (m_thrown) return;
  const auto* creature = dynamic_cast<const gmCreatureAI*>(GetActor()->GetCreature());
  const gmKnowledgeModel* knows = creature != nullptr ? creature->GetKnowledgeModel() : nullptr;
  const gmCreatureBase* enemy = knows != nullptr ? knows->GetEnemyInterest() : nullptr;
  if (enemy == nullptr || !enemy->IsOfCreatureType(c_playerType)) return;
  // The robot comes from the first player, not from the enemy that passed the type test above.
  const gmPlayer* first = gmPlayerManager::GetFirstPlayer();
  gmMorphonCreature* robot = first != nullptr ? first->GetCreature() : nullptr;
  if (robot == nullptr || !robot->IsRagdoll()) return;
  const float r = m_data->hit.radius;
  // Compares squares to save a root: radius 1.2 allows up to 1.44. The distance runs to the
  // opponent position the attacker knows of, not to the ragdoll itself.
  if ((strikePoint - target).MagnitudeSquared() > r * r) return;
  anAnimationActor* model = robot->GetRobot() != nullptr ? robot->GetRobot()->GetAnimationActor() : nullptr;
  auto* controller =
      model != nullptr ? dynamic_cast<gmAnimationControllerRagdoll*>(model->GetController(qorString(c_ragdollController)))
                       : nullptr;
  if (controller == nullptr || controller->GetRagDoll() == nullptr) return;
  // The blast keeps the strike's place on the ground plane but takes the target's height, and it
  // pushes along the attacker's x axis.
  const mlVector3D centre(strikePoint.x, strikePoint.y, target.z);
  controller->GetRagDoll()->ApplyExplosionWithDirection(centre, GetActor()->GetOrientation().TransformVectorX(),
                                                        c_throwStrength);
  robot->SetState(c_robotRagdollState);
  gmMorphonData& data = robot->GetMorphonData();
  std::copy(std::begin(c_throwValues), std::end(c_throwValues), data.ragdollThrow);
  m_thrown = true;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmPunchCommand: %d throws the robot from %.2f %.2f %.2f\n", gmSlideHelper::CreatureId(*GetActor()),
      static_cast<double>(centre.x), static_cast<double>(centre.y), static_cast<double>(centre.z)));
}

void gmPunchCommand::UpdateMotionBlurFX(float fraction) {
  if (!m_data->motionTrail || m_trailNode == nullptr) return;
  const gmMeleeHitData& hit = m_data->hit;
  gmMeleeTrail::Feed(*m_trailNode, hit, GetAnimActor(), fraction);
}

// Reads the flag and the pool again at the end, so neither may change while a strike holds a node,
// or the node would not return to where it came from.
void gmPunchCommand::ReturnTrail() {
  if (m_data->motionTrail) gmMeleeTrail::Return(m_trailNode, m_data->trailPool);
}

// Does nothing for an inactive punch, so a second stop does not restart the follow-on animation.
void gmPunchCommand::SnapStop() {
  if (!IsActive()) return;
  gmActorSimple* actor = GetActor();
  if (gmAnimationMixer* mixer = actor->GetMixer()) {
    mixer->StopAnim(m_data->punchAnim);
    mixer->StartAnim(m_data->followOnAnim, c_defaultStartAnimDesc);
  } else {
    actor->StopAnim(m_data->punchAnim);
    actor->StartAnim(m_data->followOnAnim, 1.0f, false);
  }
  m_sphere.Off();
  // Makes GetSwingVoice answer -1 again once the strike is over.
  m_swingPlayed = false;
  m_active = false;
  m_thrown = false;
  ReturnTrail();
}
