// A push switch the player robot works with the context button: each use fires its event (or, on the first
// uses, its first event), plays its animation once and its sound, and swaps its idle effect for its hit
// effect. Events enable and disable it; switches that share an "EnableOnEvent" make a group in which using
// one disables it and enables the others. Between uses the prompt waits for the animation to finish and
// the "ReuseTimer" to run out; during a cut scene it is not offered.
#pragma once
#include "game/effects/datadriven/GM_DDE_MeshDataSource.h"
#include "game/player/GM_MorphonContextMessage.h"
#include "game/world/GM_IncidentalSwitchMesh.h"
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"
#include "sound/game/GM_EventCallback.h"
#include "sound/game/GM_SoundList.h"

class anAnimationController;
class gmDataDrivenEffectInstance;

class gmIncidentalObjectSwitch : public gmIncidentalObjectStreamlined, public gmDDE_MeshDataSource {
 public:
  // The context-action input command, the prompt's button.
  static constexpr int c_contextCommand = 61;
  static constexpr float c_defaultRadius = 5.0f;

  gmIncidentalObjectSwitch(dbObject& object, gmIncidentalScene& scene);
  ~gmIncidentalObjectSwitch() override;

  void Initialise(dbObject& object) override;
  // Counts the reuse time down, offers the prompt, keeps the idle effect looping. The switch does not move.
  void Update(float dt) override;
  void PreCull() override { mesh.PreCull(); }
  gmDDE_MeshData* GetMeshData(gmDDE_MeshProxy*) override { return &mesh.meshData; }

  // The use (only while enabled).
  void ContextCallback(gmMorphonCreature* creature);
  void EnableCallback(gmEvent* event);
  // A grouped switch passes the group event on first, so that the rest of its group is enabled.
  void DisableCallback(gmEvent* event);

  gmEvent* event = nullptr;
  gmEvent* firstEvent = nullptr;
  int timesToTriggerFirstEvent = 0;
  int firstEventCount = 0;
  float radiusSquared = c_defaultRadius * c_defaultRadius;
  float reuseCountdown = 0.0f;
  float reuseTime = 0.0f;
  gmMorphonContextMessage<gmIncidentalObjectSwitch> contextMessage;
  gmEventCallback<gmIncidentalObjectSwitch> enableCallback;
  gmEventCallback<gmIncidentalObjectSwitch> disableCallback;
  gmEvent* groupEvent = nullptr;
  bool enabled = true;
  bool inGroup = false;
  anAnimationController* controller = nullptr;
  gmSoundID sound = gmSoundID_None;
  gmIncidentalSwitchMesh::EffectBlock effectBlock;
  gmDataDrivenEffectInstance* effect = nullptr;
  gmDataDrivenEffectInstance* hitEffect = nullptr;
  gmIncidentalSwitchMesh mesh;
};
