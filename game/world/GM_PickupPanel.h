// A pickup taken by the context button rather than by touch: standing on it offers the robot a prompt, and
// pressing it fires the discovery cut scene, credits the find and plays the panel's show (it opens and rises
// over three seconds, stays open, and ends after the show's length). A panel may wait hidden for a named game
// event before it can be activated. The Gizmite disk, the Lorechip and sidekick energy are its kinds.
#pragma once
#include "game/player/GM_MorphonContextMessage.h"
#include "game/world/GM_PickupBase.h"
#include "sound/game/GM_EventCallback.h"

#include <string>

class anAnimationActor;
class anAnimationController;
class gmMorphonCreature;
class gxSceneNode;

class gmPickupPanel : public gmPickupBase {
 public:
  static constexpr float c_panelRadiusSquared = 64.0f;
  static constexpr float c_defaultShowLength = 11.0f;
  static constexpr float c_openTime = 3.0f;
  static constexpr float c_openHeight = 2.0f;
  static constexpr float c_panelScale = 10.0f;
  static constexpr int c_contextCommand = 61;
  static constexpr const char* c_activationKey = "HQ_GIZMITE_ACTIVATION";
  static constexpr const char* c_disabledKey = "HQ_GIZMITE_DISABLED";
  static constexpr int c_cinemaType = 2;
  // The discovery cut scenes and their show lengths.
  static constexpr const char* c_gizmiteCinema = "CS_GizmiteDiscovery";
  static constexpr const char* c_gizmiteIntroCinema = "CS_GizmiteDiscoveryWithIntro";
  static constexpr float c_gizmiteIntroLength = 29.5f;
  static constexpr const char* c_glideCinema = "CS_GizmiteDiscoveryGlide";
  static constexpr float c_glideLength = 22.0f;
  static constexpr gmPickupType c_glideType = 28;
  static constexpr const char* c_dataCinema = "CS_DataDiscovery";
  static constexpr float c_dataLength = 10.0f;
  static constexpr const char* c_dataIntroCinema = "CS_DataDiscoveryWithIntro";
  static constexpr float c_dataIntroLength = 13.0f;

  enum ShowState { Show_Waiting = 0, Show_Activated, Show_Opening, Show_Open, Show_Showing, Show_Done };

  explicit gmPickupPanel(gmPickupType type);
  ~gmPickupPanel() override;

  void Initialise() override;
  void Cull() override;
  void Update(float dt) override;
  // Offers the prompt (the disabled one while the character fights a boss), unless activated, a cut scene
  // runs, or the panel waits for its spawn event.
  void OnTouched(gmPlayer* player) override;
  bool IsPanel() const override { return true; }
  void SetSpawnEventName(const std::string& name) override;
  virtual void DoActivateCallback(gmMorphonCreature*) {}
  virtual void OpenCull() {}

  void ActivateCallback(gmMorphonCreature* creature);
  void DisabledCallback(gmMorphonCreature*) {}
  void SpawnCallback(gmEvent* event);

  bool IsActivated() const { return m_activated; }
  bool IsWaitingForSpawnEvent() const { return m_waitingForSpawnEvent; }
  int GetShowState() const { return m_showState; }
  float GetTimer() const { return m_timer; }
  float GetRise() const { return m_rise; }
  float GetShowLength() const { return m_showLength; }
  anAnimationActor* GetPanelActor() const { return m_panelActor; }
  const gmMorphonContextMessage<gmPickupPanel>& GetActivationMessage() const { return m_activationMessage; }
  const gmMorphonContextMessage<gmPickupPanel>& GetDisabledMessage() const { return m_disabledMessage; }
  // The cut-scene event an activation fires now, and the show's length with it.
  const char* ChooseCinema(float& showLength) const;

 protected:
  // The waiting effect loops (hidden while the spawn event is awaited); the sensor effect takes its place while
  // the manager's sensor flag is set, and gives it back when the flag clears.
  void UpdateSensorAndWaiting(gmDataDrivenEffectInstance* sensor, bool& sensorShowing);
  // The opening of state 2: the rise along its curve over three seconds.
  void StepOpening();
  // The pickup's transform raised by the rise, written into both effect blocks.
  mlTransform RaisedTransform() const;
  // Culls the node at the transform and puts its own transform back (identity as a hair's-breadth lift).
  static void CullAt(gxSceneNode& node, const mlTransform& at);

  anAnimationActor* m_panelActor = nullptr;
  anAnimationController* m_panelController = nullptr;
  bool m_activated = false;
  gmMorphonContextMessage<gmPickupPanel> m_activationMessage;
  gmMorphonContextMessage<gmPickupPanel> m_disabledMessage;
  float m_timer = 0.0f;
  float m_rise = 0.0f;
  float m_showLength = c_defaultShowLength;
  gmEventCallback<gmPickupPanel> m_spawnCallback;
  bool m_waitingForSpawnEvent = false;
  int m_showState = Show_Waiting;
};
