// The companion ability of bit 31 (id 0x80000000): the emergency warp gate. Its pulse picks a spot on the
// ground 5 in front of the robot and activates the level's active warp gate as if its button had been
// pressed; for "TimeActive" seconds after that it keeps the gate updated and offers its prompt, whose button
// opens the warp-gate menu.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/player/abilities/GM_GizmiteAbility.h"
#include "game/player/GM_MorphonContextMessage.h"

class gmCreatureWarpGate;

class gmGizmiteAbilityEmergencyWarpGate : public gmGizmiteAbility {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 31;
  // The prompt's button and text.
  static constexpr int c_contextButton = 61;
  static constexpr const char* c_messageKey = "HQ_WARPGATE_ACTIVATION";
  static constexpr float c_distanceInFront = 5.0f;

  explicit gmGizmiteAbilityEmergencyWarpGate(gmMorphonActor* actor);
  ~gmGizmiteAbilityEmergencyWarpGate() override;

  void Initialise() override;
  void Suspend() override;
  // After a Suspend only: a second start of the prompt is fatal.
  void Resume() override;
  void PassiveUpdate(gmMorphonData& data, float dt) override;
  void DoPulse(gmMorphonData& data, float dt) override;

  // Opens the in-game warp-gate menu.
  void ActiveContextCallback(gmMorphonCreature* creature);

  bool IsGateActive() const { return m_gateActive; }
  const mlVector3D& GetGatePosition() const { return m_gatePosition; }
  float GetTimer() const { return m_timer; }
  float GetTimeActive() const { return m_timeActive; }
  void SetTimeActive(float seconds) { m_timeActive = seconds; }
  gmCreatureWarpGate* GetWarpGate() const { return m_warpGate; }
  gmMorphonContextMessage<gmGizmiteAbilityEmergencyWarpGate>& GetContextMessage() { return m_contextMessage; }

 private:
  void InitialiseMessage();
  // Offers the prompt to the player creature while the gate is active, takes it back after.
  void OfferMessage(bool offer);

  bool m_gateActive = false;
  mlVector3D m_gatePosition = mlVector3DZero;
  float m_timer = 0.0f;
  float m_timeActive = 0.0f;
  gmCreatureWarpGate* m_warpGate = nullptr;
  bool m_offered = false;
  gmMorphonContextMessage<gmGizmiteAbilityEmergencyWarpGate> m_contextMessage;
};
