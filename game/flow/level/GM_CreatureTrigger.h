// A trigger volume of the level: fires named game events when the player goes into it or comes out of it
// (a sphere, an upright cylinder or a box), or when any player crosses its rectangle (a quad, by the way
// they cross). A creature without actor or body; its update runs one mode at a time.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/GM_CreatureBase.h"

#include <memory>

class dbObject;
class gmEvent;
class gmTriggerQuad;

class gmCreatureTrigger : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x10ull;

  enum ProximityKind { Proximity_Sphere = 1, Proximity_Cylinder = 2, Proximity_Box = 4, Proximity_Quad = 8 };
  enum TriggerType { Type_Enter = 0, Type_Exit = 1, Type_Both = 2 };

  // Reads the trigger from its level object and registers its events; a sphere or a cylinder forgets its
  // orientation, a quad builds its rectangle.
  explicit gmCreatureTrigger(const dbObject* object);
  ~gmCreatureTrigger() override;

  // The trigger that "TriggerLink" names, once the level's creatures exist.
  void Startup(const dbObject* object) override;
  // Runs the current mode.
  void Update(float dt) override;

  // Chooses the starting mode by where the player is now.
  virtual void Reset();
  // Kills the trigger and the triggers it links to, each once.
  virtual void KillTrigger();

  // Whether p lies inside the volume (never for a quad).
  bool PlayerInsideProximity(const mlVector3D& p) const;

  mlVector3D GetPosition() const override { return m_position; }
  mlQuaternion GetOrientation() const override { return m_orientation; }
  int GetProximityKind() const { return m_proximityKind; }
  int GetTriggerType() const { return m_triggerType; }
  int GetRepeatCount() const { return m_repeatCount; }
  int GetRemainingRepeats() const { return m_remainingRepeats; }
  gmCreatureTrigger* GetLinkedTrigger() const { return m_linkedTrigger; }
  // Links to `creature` when it is a trigger, else to none.
  void SetLinkedTrigger(gmCreatureBase* creature);
  const gmTriggerQuad* GetQuad() const { return m_quad.get(); }

 protected:
  // The repeats back to the repeat count.
  void DoInitialise() override;
  // Chooses the starting mode by where the player is now.
  void DoResume() override;

 private:
  using Mode = void (gmCreatureTrigger::*)(float);

  void WaitingForPlayerToEnterMode(float dt);
  void WaitingForPlayerToExitMode(float dt);
  void DelayBeforeTriggerEnterEvents(float dt);
  void DelayBeforeTriggerExitEvents(float dt);
  void WaitingInQuadMode(float dt);
  void KillMode(float dt);
  void NullMode(float dt);

  void FireEvents(gmEvent* first, gmEvent* second);
  // After a group of events: one repeat fewer, dying at none, else waiting in `next`.
  void CountRepeat(Mode next);

  mlVector3D m_position;
  mlQuaternion m_orientation;
  float m_radiusX = 1.0f;
  float m_radiusY = 1.0f;
  float m_radiusZ = 1.0f;
  float m_timer = 0.0f;
  float m_radiusXSquared = 1.0f;
  int m_remainingRepeats = 0;
  int m_repeatCount = 1;
  gmCreatureTrigger* m_linkedTrigger = nullptr;
  Mode m_mode = nullptr;
  int m_proximityKind = Proximity_Cylinder;
  int m_triggerType = Type_Enter;
  bool m_bossTrigger = false;
  std::unique_ptr<gmTriggerQuad> m_quad;
  gmEvent* m_enterEvents[2] = {};
  float m_enterDelay = 0.0f;
  gmEvent* m_exitEvents[2] = {};
  float m_exitDelay = 0.0f;
  // Set while the trigger kills itself and its links, so that a ring of links ends.
  bool m_killed = false;
};

// The trigger that fired events last; the cut-scene link reads it, the creature system clears it.
extern gmCreatureTrigger* g_currentTriggerCreatureHack;
