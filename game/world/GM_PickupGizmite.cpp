/*
 * Runs a panel pickup that shows a spinning disk and, when activated, records a Gizmite as found
 * and unlocked. Initialise takes the shared model and its controller from the manager and hides
 * the unwanted disk variants. Update then steps the show from waiting through opening, open and
 * showing to done, with one timer counted from activation. The spin it accumulates reaches the
 * screen through ModelTransform, which OpenCull uses to place the model.
 */
#include "game/world/GM_PickupGizmite.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationActorNodeData.h"
#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/world/GM_PickupManager.h"

#include <cstring>

static_assert(sizeof(gmPickupGizmite::SensorParameters) == 3 * sizeof(void*), "one slot per positional parameter");

// The sensor instance is made here and not in Initialise, so it lives as long as the pickup.
// Without the effect archive it is built on a null handle.
gmPickupGizmite::gmPickupGizmite(gmPickupType type) : gmPickupPanel(type), m_gizmite(gmPickupGizmiteIdentifier(type)) {
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  const gmDataDrivenEffectHandle* sensor =
      archive != nullptr ? archive->GetEffect(c_sensorEffect, s_PositionalEffectParametersDescription, true) : nullptr;
  m_sensorEffect = new gmDataDrivenEffectInstance(sensor, m_sensorParameters, s_PositionalEffectParametersDescription);
}

gmPickupGizmite::~gmPickupGizmite() {
  delete m_sensorEffect;
}

void gmPickupGizmite::Initialise() {
  gmPickupPanel::Initialise();
  const gmPickupManager* manager = gmPickupManager::GetInstance();
  m_model = manager != nullptr ? manager->GetModelSource(m_type) : nullptr;
  m_modelController = manager != nullptr ? manager->GetModelController(m_type) : nullptr;
  // Without a manager the index is -1, which fails the range test below and leaves all the disk
  // variants as they were.
  m_variant = manager != nullptr ? manager->GetNodeToKeepIndex(m_type) : -1;
  // The model holds the three variants of the disk ("1_", "2_", "3_" nodes): the others are hidden.
  auto* actor = dynamic_cast<anAnimationActor*>(m_model);
  if (actor != nullptr && m_variant >= 0 && m_variant <= 2) {
    static const char* const kPrefixes[] = {"1_", "2_", "3_"};
    for (int i = 0; i < actor->GetNodeCount(); ++i) {
      const gxSceneNode* node = actor->GetNode(i);
      if (node == nullptr) continue;
      for (int v = 0; v < 3; ++v) {
        // With variant 0, nodes whose names begin with "2_" or "3_" are hidden. Nodes with none of
        // the three prefixes are left alone, so parts common to the variants stay visible.
        if (v != m_variant && std::strncmp(node->GetName(), kPrefixes[v], 2) == 0)
          actor->GetNodeData(i)->SetVisibleTree(false);
      }
    }
  }
  m_sensorShowing = false;
}

void gmPickupGizmite::SetPosition(const mlVector3D& position) {
  gmPickupPanel::SetPosition(position);
  m_sensorParameters.position = position;
}

// The pickup is released first and its effects ended after, so ReleasePickup must leave this
// object alive.
void gmPickupGizmite::DoKill() {
  gmPickupBase::DoKill();
  EndEffect(m_waitingEffect);
  EndEffect(m_gotEffect);
  EndEffect(m_sensorEffect);
}

void gmPickupGizmite::DoActivateCallback(gmMorphonCreature*) {
  gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  if (progress == nullptr) return;
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // Without episode data the find is counted under episode 0. The unlock that follows does not
  // depend on the episode.
  progress->IncrementNumberOfGizmitesFound(episode != nullptr ? episode->GetEpisode() : 0, m_gizmite);
  progress->UnlockGizmite(m_gizmite);
}

void gmPickupGizmite::Update(float dt) {
  // Goes past gmPickupPanel's Update to the base motion and lifetime, because the show states are
  // stepped in this method.
  gmPickupBase::Update(dt);
  UpdateSensorAndWaiting(m_sensorEffect, m_sensorShowing);
  // The base update measured the distance before it moved the pickup; this second call gives the
  // effects the distance from the new position.
  WriteCameraDistance();
  switch (m_showState) {
    case Show_Waiting:
      m_rise = 0.0f;
      break;
    case Show_Activated:
      // Restarting the timer here makes the later times count from activation. As dt is added
      // after the switch, the first opening step sees one frame's time, not zero.
      m_timer = 0.0f;
      m_showState = Show_Opening;
      break;
    case Show_Opening:
      StepOpening();
      if (m_timer > c_openTime) {
        StartEffect(m_gotEffect);
        m_showState = Show_Open;
      }
      break;
    case Show_Open:
      if (m_timer > c_openTime) {
        // Only one of the two effects is showing at this point, and the flag tells which one has
        // to end as the show takes over.
        EndEffect(m_sensorShowing ? m_sensorEffect : m_waitingEffect);
        m_showState = Show_Showing;
      }
      break;
    case Show_Showing:
      // The disk's own animation waits until five seconds into the show.
      if (m_timer > c_animationDelay && m_modelController != nullptr && m_modelController->IsPaused()) {
        m_modelController->SetPaused(false);
        qorPlatformOutputDebugString(qorInternal::FormatDebugString(
            "gmPickupGizmite: type %d's disk animates %.1f s after its activation\n", m_type, m_timer));
      }
      // The disk stays, undrawn, until the level's pickups are suspended.
      if (m_timer > m_showLength) m_showState = Show_Done;
      break;
    default:
      break;
  }
  m_timer += dt;
  m_spinTime += dt;
  // The angle is kept in degrees and grows with time: half of c_spinPeriod gives half of
  // c_spinDegrees. ModelTransform converts it to radians.
  m_spinAngle = m_spinTime / c_spinPeriod * c_spinDegrees;
}

mlTransform gmPickupGizmite::ModelTransform() const {
  mlTransform at = RaisedTransform();
  // The spin is the right-hand factor, so it turns the disk about its own z axis before the
  // pickup's orientation is applied.
  at.SetRotation(at.GetRotation() * mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), m_spinAngle * c_degreesToRadians));
  return at;
}

void gmPickupGizmite::OpenCull() {
  if (m_model == nullptr) return;
  CullAt(*m_model, ModelTransform());
}
