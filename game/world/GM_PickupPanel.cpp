/*
 * Takes a panel from prompt to removal. Touching it hands the creature a context message, and that
 * message's callback picks and triggers the cut scene and moves the show state on from waiting.
 * Update then walks the remaining states by one timer that starts at activation, while Cull draws
 * the panel lifted by the rise that Update last worked out. A pending spawn event holds all this
 * back, because OnTouched offers no prompt until SpawnCallback clears the flag.
 */
#include "game/world/GM_PickupPanel.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/cutscenes/GM_CutSceneSystem.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_Player.h"
#include "game/player/GM_WarpgateStartInfo.h"
#include "game/ui/system/GM_StringTable.h"
#include "game/world/GM_PickupManager.h"
#include "sound/game/GM_EventSystem.h"

namespace gmPickupPanelImpl {

// Without a string table the key itself becomes the prompt text.
std::string Prompt(const char* key) {
  return gmStringTable::GetInstance() != nullptr ? gmStringTable::Translate(key) : std::string(key);
}

}  // namespace gmPickupPanelImpl

gmPickupPanel::gmPickupPanel(gmPickupType type) : gmPickupBase(type) {
  // Kept squared: 64 stands for a radius of 8 units.
  m_collectionRadiusSquared = c_panelRadiusSquared;
}

gmPickupPanel::~gmPickupPanel() {
  // The callback and both messages were given this object, so they are released before it goes.
  // The cut-scene reference is cleared only while it still names this panel, since another panel's
  // activation may have replaced it.
  m_spawnCallback.UnInitialise();
  m_activationMessage.Uninitialise();
  m_disabledMessage.Uninitialise();
  if (g_cutsceneReferencePos == this) g_cutsceneReferencePos = nullptr;
  delete m_panelActor;
}

void gmPickupPanel::Initialise() {
  gmPickupBase::Initialise();
  using gmPickupPanelImpl::Prompt;
  // The checks here and on the actor below let Initialise run again without registering the
  // messages twice or fetching a second actor.
  if (!m_activationMessage.IsInitialised())
    m_activationMessage.Initialise(this, &gmPickupPanel::ActivateCallback, Prompt(c_activationKey), c_contextCommand,
                                   -1);
  if (!m_disabledMessage.IsInitialised())
    m_disabledMessage.Initialise(this, &gmPickupPanel::DisabledCallback, Prompt(c_disabledKey), c_contextCommand, -1);
  m_activationMessage.SetMessagePriority(1);
  m_disabledMessage.SetMessagePriority(1);
  // A Lorechip lies bare; every other panel stands on the panel's own actor.
  if (m_type == gmPickupType_Data || m_panelActor != nullptr) return;
  const gmPickupManager* manager = gmPickupManager::GetInstance();
  // The panel owns this actor and deletes it in the destructor. Without one the panel still works,
  // but Cull has nothing to draw for it.
  m_panelActor = manager != nullptr ? manager->GetGizmitePanel() : nullptr;
  if (m_panelActor == nullptr) return;
  m_panelActor->SetScale(c_panelScale);
  m_panelController = m_panelActor->GetControllerCount() > 0 ? m_panelActor->GetController(0) : nullptr;
}

void gmPickupPanel::OnTouched(gmPlayer* player) {
  if (m_activated || gmCutSceneSystem::IsCutSceneActive() || m_waitingForSpawnEvent) return;
  gmMorphonCreature* creature = player != nullptr ? player->GetCreature() : nullptr;
  if (creature == nullptr) return;
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  // No episode data counts as no boss fight, so the activation prompt is offered.
  const bool fightingBoss = episode != nullptr && episode->GetHeliantData()->IsFightingBoss();
  creature->SetContextMessage(fightingBoss ? &m_disabledMessage : &m_activationMessage);
}

const char* gmPickupPanel::ChooseCinema(float& showLength) const {
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  if (m_type == gmPickupType_Data) {
    // A total of 0 means this is the first find, which holds only while the choice is made before
    // the find is credited.
    if (progress != nullptr && progress->GetTotalNumberOfLorechipsFound() == 0) {
      showLength = c_dataIntroLength;
      return c_dataIntroCinema;
    }
    showLength = c_dataLength;
    return c_dataCinema;
  }
  // The glide pack has its own scene, even as the first find.
  if (m_type == c_glideType) {
    showLength = c_glideLength;
    return c_glideCinema;
  }
  if (progress != nullptr && progress->GetTotalNumberOfGizmitesFound() == 0) {
    showLength = c_gizmiteIntroLength;
    return c_gizmiteIntroCinema;
  }
  // The length is left as the caller passed it. ActivateCallback passes m_showLength, so an
  // ordinary disk keeps the default of 11 seconds.
  return c_gizmiteCinema;
}

void gmPickupPanel::ActivateCallback(gmMorphonCreature* creature) {
  if (m_activated) return;
  g_cutsceneReferencePos = this;
  // Chosen before DoActivateCallback, because an override that credits the find would raise the
  // total above 0 and the introduction scene would not be picked.
  const char* cinema = ChooseCinema(m_showLength);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmPickupPanel: type %d at (%.1f, %.1f, %.1f) activated: \"%s\", show %.1f s\n", m_type, GetPosition().x,
      GetPosition().y, GetPosition().z, cinema, m_showLength));
  gmCutSceneSystem::TriggerCinema(cinema, c_cinemaType, 0.0f);
  DoActivateCallback(creature);
  if (m_panelController != nullptr) {
    m_panelController->SetPlaybackType(anAnimationPlaybackType_Hold);
    m_panelController->SetPlaying(true);
  }
  m_activated = true;
  m_showState = Show_Activated;
}

void gmPickupPanel::SetSpawnEventName(const std::string& name) {
  // With no name or no running event system the panel stays as it was: waiting for an event that
  // cannot come would block OnTouched for good.
  if (name.empty() || !gmEventSystem::IsStarted()) return;
  // A pool pickup may come back for another placement: its earlier event goes first.
  m_spawnCallback.UnInitialise();
  m_spawnCallback.Initialise(qorString(name.c_str()), this, &gmPickupPanel::SpawnCallback);
  m_spawnCallback.Wait(true);
  m_waitingForSpawnEvent = true;
}

void gmPickupPanel::SpawnCallback(gmEvent*) {
  // The effect is not started here; the next UpdateSensorAndWaiting finds it stopped and starts
  // it.
  m_waitingForSpawnEvent = false;
}

void gmPickupPanel::UpdateSensorAndWaiting(gmDataDrivenEffectInstance* sensor, bool& sensorShowing) {
  if (m_waitingForSpawnEvent) {
    EndEffect(m_waitingEffect);
  } else if (m_waitingEffect != nullptr && m_waitingEffect->GetState() == gmDataDrivenEffectInstance::State_Stopped &&
             !m_activated) {
    // Restarting the effect each time it has stopped is what makes it loop, until activation.
    m_waitingEffect->StartEffect();
  }
  const gmPickupManager* manager = gmPickupManager::GetInstance();
  const bool sensorActive = manager != nullptr && manager->IsSensorActive();
  // Acts only when the sensor flag changes. The caller's sensorShowing remembers the last flag
  // seen even outside the waiting state, where no effects are swapped.
  if (!sensorShowing && sensorActive) {
    sensorShowing = true;
    if (m_showState == Show_Waiting) {
      EndEffect(m_waitingEffect);
      StartEffect(sensor);
    }
  } else if (sensorShowing && !sensorActive) {
    sensorShowing = false;
    if (m_showState == Show_Waiting) {
      EndEffect(sensor);
      if (!m_waitingForSpawnEvent) StartEffect(m_waitingEffect);
    }
  }
}

void gmPickupPanel::StepOpening() {
  const float t = m_timer / c_openTime;
  // The rise starts fast and slows towards the top: at 1.5 seconds t is 0.5 and the rise 2 * (1 -
  // 0.25) = 1.5, at 3 seconds it is the full 2.
  m_rise = c_openHeight * (1.0f - (1.0f - t) * (1.0f - t));
}

void gmPickupPanel::Update(float dt) {
  gmPickupBase::Update(dt);
  WriteCameraDistance();
  const bool data = m_type == gmPickupType_Data;
  switch (m_showState) {
    case Show_Waiting:
      m_rise = 0.0f;
      break;
    case Show_Activated:
      // The timer also runs while the panel waits, so it is zeroed here. No later state resets it,
      // so every later limit counts from activation.
      m_timer = 0.0f;
      m_showState = Show_Opening;
      break;
    case Show_Opening:
      StepOpening();
      // Tested after the step, so the last step may use a t slightly above 1; the curve is flat
      // there, and t = 1.1 still gives 1.98.
      if (m_timer > c_openTime) {
        StartEffect(m_gotEffect);
        if (data) EndEffect(m_waitingEffect);
        m_showState = Show_Open;
      }
      break;
    case Show_Open:
      // The timer has already passed this limit when the state is entered, so Show_Open ends on
      // the next update as long as dt is not negative.
      if (m_timer > c_openTime) {
        EndEffect(m_waitingEffect);
        m_showState = Show_Showing;
      }
      break;
    case Show_Showing:
      // Includes the opening: a length of 11 leaves about 8 seconds after the 3 of the rise.
      if (m_timer > m_showLength) {
        m_showState = Show_Done;
        if (data) EndEffect(m_gotEffect);
        DoKill();
      }
      break;
    default:
      break;
  }
  // Added last, so each state above sees the time as it stood before this update.
  m_timer += dt;
}

mlTransform gmPickupPanel::RaisedTransform() const {
  mlTransform raised = m_transform;
  raised.SetTranslation(m_transform.GetTranslation() + mlVector3D(0.0f, 0.0f, m_rise));
  return raised;
}

void gmPickupPanel::CullAt(gxSceneNode& node, const mlTransform& at) {
  const mlTransform* own = node.GetLocalToParentTransform();
  // Copied by value, because the transform behind the pointer may change when the node is placed
  // below.
  const mlTransform remembered = own != nullptr ? *own : mlTransform();
  // The node keeps its own size where it is drawn: the panel is built at a tenth of its size and drawn ten
  // times larger, which the pickup's own transform (scale 1) would otherwise undo.
  mlTransform placed = at;
  // With a pickup scale of 1 and a node scale of 10, the node is drawn at 10.
  placed.SetScale(at.GetScale() * remembered.GetScale());
  node.SetLocalToParentTransform(placed);
  node.Cull();
  const mlQuaternion& q = remembered.GetRotation();
  const mlVector3D& p = remembered.GetTranslation();
  const bool identity = q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && p.x == 0.0f && p.y == 0.0f &&
                        p.z == 0.0f && remembered.GetScale() == 1.0f;
  // An identity goes back as a hair's-breadth lift, which the renderer does not mistake for "no transform".
  node.SetLocalToParentTransform(identity ? mlTransform(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 0.00001f), 1.0f)
                                          : remembered);
}

void gmPickupPanel::Cull() {
  if (m_showState == Show_Done) return;
  if (m_showState == Show_Open || m_showState == Show_Showing) OpenCull();
  const mlTransform raised = RaisedTransform();
  // The effects get the raised position too, so they climb with the panel, and a Lorechip's do so
  // without any actor.
  WriteEffectPosition(raised.GetTranslation());
  if (m_panelActor != nullptr) CullAt(*m_panelActor, raised);
}
