// An on/off switch the player robot works with the context button: each use fires its event (or its first
// event) followed by its synchronising send event, runs its animation forwards to switch on and backwards to
// switch off, and flips it; its on and off effects follow the state. A synchronising listen event flips it
// without animation, events or sound, so that two toggles that listen to each other stay in step. Unlike the
// push switch it is offered during cut scenes.
#pragma once
#include "game/effects/datadriven/GM_DDE_MeshDataSource.h"
#include "game/player/GM_MorphonContextMessage.h"
#include "game/world/GM_IncidentalSwitchMesh.h"
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"
#include "sound/game/GM_EventCallback.h"
#include "sound/game/GM_SoundList.h"

class anAnimationController;
class gmDataDrivenEffectInstance;

class gmIncidentalObjectToggleSwitch : public gmIncidentalObjectStreamlined, public gmDDE_MeshDataSource {
 public:
  static constexpr int c_contextCommand = 61;
  static constexpr float c_defaultRadius = 5.0f;

  gmIncidentalObjectToggleSwitch(dbObject& object, gmIncidentalScene& scene);
  ~gmIncidentalObjectToggleSwitch() override;

  void Initialise(dbObject& object) override;
  // Counts the reuse time down, offers the prompt, shows the effect of the state.
  void Update(float dt) override;
  void PreCull() override { mesh.PreCull(); }
  gmDDE_MeshData* GetMeshData(gmDDE_MeshProxy*) override { return &mesh.meshData; }

  void ContextCallback(gmMorphonCreature* creature);
  void SynchroniseCallback(gmEvent* event);

  gmEvent* event = nullptr;
  gmEvent* firstEvent = nullptr;
  gmEvent* synchroniseSendEvent = nullptr;
  gmEventCallback<gmIncidentalObjectToggleSwitch> synchroniseCallback;
  int timesToTriggerFirstEvent = 0;
  int firstEventCount = 0;
  float radiusSquared = c_defaultRadius * c_defaultRadius;
  float reuseCountdown = 0.0f;
  float reuseTime = 0.0f;
  bool on = false;
  anAnimationController* controller = nullptr;
  gmMorphonContextMessage<gmIncidentalObjectToggleSwitch> contextMessage;
  gmSoundID sound = gmSoundID_None;
  gmIncidentalSwitchMesh::EffectBlock effectBlock;
  gmDataDrivenEffectInstance* offEffect = nullptr;
  gmDataDrivenEffectInstance* onEffect = nullptr;
  gmIncidentalSwitchMesh mesh;
};
