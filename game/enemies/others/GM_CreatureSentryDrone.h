// The mind of the sentry drone. It patrols (goal 0) sweeping its search beam until it knows where its
// opponent is, or is attacked, or hears a projectile or an impact; then it is alarmed, once and for good: it
// sounds its alarm ("SentryDrone_Alert", following it), takes goal 7 (strafing round the opponent), waits the
// global "SentryDrone_SignalFlareDelay" and, when its "CallForHelpFrequency" is above 0, fires its signal
// flare and wakes the creature generators of its "Links" (entries whose creature cannot be found stay as
// null entries). Pushes and launches (0x2, 0x4, 0x40, 0x80) do a third of their damage with force 100
// straight away from the attacker in the horizontal plane, and nothing without an attacker (or from straight
// above or below); a pulse hit (0x100) stuns it for its "EMPStunTime" seconds. Every other hit plays "HIT".
//
// Debug line, with the creature's object id: "gmCreatureSentryDrone: <id> alarmed (<why>), flare <yes|no>".
#pragma once
#include "game/ai/creature/GM_CreatureAI.h"

#include <cstdint>
#include <vector>

class gmActorSentryDrone;

class gmCreatureSentryDrone : public gmCreatureAI {
 public:
  static constexpr std::uint64_t c_creatureType = 0x1000000ull;
  static constexpr std::uint64_t c_attackFlag = 0x10000000ull;
  static constexpr std::uint64_t c_stunnedFlag = 0x2000000ull;
  static constexpr std::uint32_t c_pushHits = 0xC6u;
  static constexpr int c_pulseHit = 0x100;
  static constexpr float c_pushForce = 100.0f;
  static constexpr int c_alarmSound = 369;
  static constexpr float s_idealHeightAboveGround = 4.0f;

  explicit gmCreatureSentryDrone(const dbObject* object);
  ~gmCreatureSentryDrone() override;

  mlVector3D GetPosition() const override;
  void TakeDamage(const gmDamageDetails& details) override;
  void Startup(const dbObject* object) override;
  void DoUninitialise() override;
  void DoSuspend() override;
  void DoKill(bool announce) override;
  void UpdateDecisionLogic(float dt) override;
  void UpdateGoals(float dt) override;
  void SetupCreatureTraits() override;
  void SetupInitialState() override;

  std::vector<gmCreatureBase*>* GetCreaturesToTrigger() { return &m_creaturesToTrigger; }
  unsigned GetAlarmVoice() const { return m_alarmVoice; }
  bool IsAlarmed() const { return IsStateFlagSet(c_attackFlag); }

 private:
  void StopAlarm();
  void Alarm(const char* why);
  int ObjectID() const;

  std::vector<gmCreatureBase*> m_creaturesToTrigger;
  unsigned m_alarmVoice = 0;
};
