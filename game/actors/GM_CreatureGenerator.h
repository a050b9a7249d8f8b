// A generator that also kills itself when its "SuicideEvent" is triggered.
#pragma once
#include "game/actors/GM_CreatureGeneratorBase.h"
#include "sound/game/GM_EventCallback.h"

class gmCreatureGenerator : public gmCreatureGeneratorBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x4ull;

  explicit gmCreatureGenerator(const dbObject* object);
  ~gmCreatureGenerator() override;

  // The event argument is ignored; its arrival is enough to kill.
  void SuicideEventCallBack(gmEvent* event);

 protected:
  // Each of these overrides switches the wait and must still call the base step.
  void DoInitialise() override;
  void DoUninitialise() override;
  void DoKill(bool announce) override;

 private:
  // Bound to this generator's address when an event is named.
  gmEventCallback<gmCreatureGenerator> m_suicide;
};
