// A generator that also kills itself when its "SuicideEvent" is triggered: bound to the event while it is in
// the level, unbound while it is uninitialised.
#pragma once
#include "game/actors/spawning/GM_CreatureGeneratorBase.h"
#include "sound/game/GM_EventCallback.h"

class gmCreatureGenerator : public gmCreatureGeneratorBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x4ull;

  explicit gmCreatureGenerator(const dbObject* object);
  ~gmCreatureGenerator() override;

  void SuicideEventCallBack(gmEvent* event);

 protected:
  void DoInitialise() override;
  void DoUninitialise() override;
  void DoKill(bool announce) override;

 private:
  // Binds the callback to the "SuicideEvent" named by the data object, when there is one and it is unbound.
  void BindSuicideEvent();

  qorString m_suicideEventName;
  gmEventCallback<gmCreatureGenerator> m_suicide;
};
