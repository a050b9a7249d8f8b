/*
 * Plays a chain of strike animations one move at a time and keeps a damage sphere and an optional
 * trail in step with them. m_combo doubles as the running flag: Start sets it, SnapStop clears it,
 * and Update does nothing while it is null. Each Update first decides whether the current move has
 * finished, then turns the playing clip's progress into a fraction, and that fraction drives both
 * the sphere and the trail. Clips go through the actor's mixer when it has one, otherwise through
 * the actor itself.
 */
#include "game/enemies/commands/GM_MeleeComboCommand.h"

#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/enemies/commands/GM_MeleeDamage.h"
#include "game/enemies/commands/GM_MeleeTrail.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/executor/GM_Game.h"

#include <algorithm>

gmMeleeComboCommand::ComboData::ComboData() {
  // Start and end are fractions of the clip, not seconds: strike 0 on a clip of 2 s can hit from
  // 0.58 s to 1.2 s.
  const float windows[c_strikeCount][2] = {{0.29f, 0.60f}, {0.22f, 0.55f}, {0.25f, 0.48f}};
  for (int i = 0; i < c_strikeCount; ++i) {
    hits[i].windowStart = windows[i][0];
    hits[i].windowEnd = windows[i][1];
  }
}

gmMeleeComboCommand::gmMeleeComboCommand(gmActorSimple* actor)
    : gmCommandBase(actor),
      m_data(std::make_unique<ComboData>()),
      m_sphere(c_sphereRadius, &gmCollisionMaterial::s_cmEnemyAreaWeapon) {
  if (!c_comboData.IsInitialised()) c_comboData.Initialise();
}

gmMeleeComboCommand::~gmMeleeComboCommand() = default;

void gmMeleeComboCommand::Initialise() {
  if (m_initialised) return;
  m_initialised = true;
  m_moveTime = 0.0f;
  for (gmMeleeHitData& hit : m_data->hits) hit.LookUpNode(GetAnimActor());
}

int gmMeleeComboCommand::StrikeAnim(int strike) const {
  if (strike == 0) return m_data->strikeAnims[0];
  if (strike == 1) return m_data->strikeAnims[1];
  return m_data->strikeAnims[2];
}

// m_moveIndex must be below moveCount while a combo is set, as the move table is read unchecked.
int gmMeleeComboCommand::GetCurrentStrike() const {
  return m_combo != nullptr ? m_combo->moves[m_moveIndex].strike : -1;
}

void gmMeleeComboCommand::StartMoveAnim() {
  const int anim = StrikeAnim(GetCurrentStrike());
  if (gmAnimationMixer* mixer = GetActor()->GetMixer())
    mixer->StartAnim(anim, c_defaultStartAnimDesc);
  else
    GetActor()->StartAnim(anim, 1.0f, false);
  m_moveTime = 0.0f;
}

bool gmMeleeComboCommand::Start(int id) {
  if (IsActive()) return false;
  const gmMeleeComboCommandStaticData::Combo* combo = c_comboData.GetCombo(id);
  // An empty combo is refused because StartMoveAnim reads the first move straight away.
  if (combo == nullptr || combo->moveCount == 0) return false;
  m_moveIndex = 0;
  m_combo = combo;
  StartMoveAnim();
  if (m_data->motionTrail) m_trailNode = gmMeleeTrail::Take(m_data->trailPool);
  StartCommand();
  return true;
}

void gmMeleeComboCommand::Update(float dt) {
  if (m_combo == nullptr) return;
  gmActorSimple* actor = GetActor();
  gmAnimationMixer* mixer = actor->GetMixer();
  const gmMeleeComboCommandStaticData::Move& move = m_combo->moves[m_moveIndex];
  // The lead shortens the look-ahead: with dt 0.033 and a lead of 0.010 the move ends once its
  // clip finishes within 0.023 s. A lead above dt gives 0.
  const float t = std::max(0.0f, dt - move.finishLeadTime);
  int anim = StrikeAnim(move.strike);
  bool finished = false;
  if (mixer != nullptr) {
    finished = mixer->FinishesWithinTime(anim, t);
  } else {
    // A strike the body has no animation for is over at once.
    const anAnimationController* controller = GetAnimController(anim);
    finished = controller == nullptr || controller->FinishesWithinTime(t);
  }
  if (finished) {
    if (mixer != nullptr)
      mixer->StopAnim(anim);
    else
      actor->StopAnim(anim);
    ++m_moveIndex;
    m_moveTime = 0.0f;
    // Stop clears m_combo, so the code below must not run after the last move.
    if (m_moveIndex >= m_combo->moveCount) {
      Stop();
      return;
    }
    StartMoveAnim();
    // Refreshed so that the fraction below is read from the new clip, not the one just stopped.
    anim = StrikeAnim(GetCurrentStrike());
  }
  const int strike = GetCurrentStrike();
  // StrikeAnim accepts any value, but here the strike indexes the hit records, so one outside 0 to
  // 2 is fatal.
  if (strike < 0 || strike >= c_strikeCount) qorFatalErrorMinimal();
  const gmMeleeHitData& hit = m_data->hits[strike];
  m_moveTime += dt;
  float fraction = 1.0f;
  if (mixer != nullptr) {
    fraction = mixer->GetPercent(anim);
  } else if (const anAnimationController* controller = GetAnimController(anim)) {
    const float length = controller->GetLength();
    // At 0.3 s into a clip of 1.2 s this gives 0.25, inside strike 1's window but not strike 0's.
    // A clip without length counts as fully played.
    fraction = length > 0.0f ? m_moveTime / length : 1.0f;
  }
  mlVector3D point;
  if (hit.InWindow(fraction) && hit.PlacePoint(GetAnimActor(), hit.strikeOffset, point)) {
    if (!m_sphere.IsOn())
      m_sphere.On(actor->GetCreature(), gmMeleeDamage(c_damageMeleeType, strike), m_data->meleeType, point);
    else
      m_sphere.Move(point);
  } else if (m_sphere.IsOn()) {
    m_sphere.Off();
  }
  UpdateMotionBlurFX(fraction);
}

void gmMeleeComboCommand::UpdateMotionBlurFX(float fraction) {
  if (!m_data->motionTrail || m_trailNode == nullptr || m_combo == nullptr) return;
  const int strike = GetCurrentStrike();
  if (strike < 0 || strike >= c_strikeCount) return;
  const gmMeleeHitData& hit = m_data->hits[strike];
  gmMeleeTrail::Feed(*m_trailNode, hit, GetAnimActor(), fraction);
}

bool gmMeleeComboCommand::Interruptable() {
  gmAnimationMixer* mixer = GetActor()->GetMixer();
  if (mixer == nullptr) return true;
  const gmGame* game = gmGame::GetInstance();
  const float step = game != nullptr ? game->GetTimeStep() * game->GetSimulationTimeScale() : gmMeleeComboCommand::c_defaultStep;
  // Checks every configured strike clip, not just the current move's; -1 marks an unused slot.
  for (const int anim : m_data->strikeAnims)
    if (anim != -1 && !mixer->FinishesWithinTime(anim, step)) return false;
  return true;
}

void gmMeleeComboCommand::ReturnTrail() {
  if (m_data->motionTrail) gmMeleeTrail::Return(m_trailNode, m_data->trailPool);
}

void gmMeleeComboCommand::SnapStop() {
  if (m_combo == nullptr) return;
  gmActorSimple* actor = GetActor();
  // After the last move m_moveIndex equals moveCount and Update has already stopped the clip, so
  // the branch without a mixer must not look the move up.
  if (gmAnimationMixer* mixer = actor->GetMixer()) {
    for (const int anim : m_data->strikeAnims)
      if (anim != -1) mixer->StopAnim(anim);
  } else if (m_moveIndex < m_combo->moveCount) {
    // The running move's clip, whichever strike it plays.
    actor->StopAnim(StrikeAnim(GetCurrentStrike()));
  }
  m_sphere.Off();
  ReturnTrail();
  // Cleared last, since finding the running clip above still reads the combo. A second call then
  // returns at once.
  m_combo = nullptr;
}
