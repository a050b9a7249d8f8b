// The sidekick's creature, made by the creature system at start-up for the player character's sidekick:
// it borrows the sidekick's actor from the actor pool manager, runs its frame, puts it beside the player when
// resumed and stands it on the ground below it.
#pragma once
#include "game/actors/GM_CreatureBase.h"

#include <memory>

class gmHeightMapResultHelper;
class gmSidekickActor;

class gmSidekickCreature : public gmCreatureBase {
 public:
  static constexpr std::uint64_t c_creatureType = 0x40000000ull;
  // Resumed this far off the player on both horizontal axes.
  static constexpr float c_resumeOffset = 5.0f;
  // The ground queries: probe offset, and the surfaces the stand on the ground looks through.
  static constexpr float c_probeOffset = 3.5f;
  static constexpr unsigned int c_groundMask = 0xC0040;
  static constexpr float c_groundImmediatelyUnder = 0.01f;
  static constexpr float c_groundUnder = 1.5f;

  // The companion id is the meta game's character (0 without an episode).
  gmSidekickCreature();
  ~gmSidekickCreature() override;

  void Update(float dt) override;
  gmActorBase* ObtainActor() override;
  void SetActor(gmActorBase* actor) override;
  gmSidekickActor* GetSidekickActor() const { return m_sidekickActor; }
  std::uint32_t GetCompanionId() const { return m_companionId; }

  // The ground right under the feet (0.01 at most) and near them (1.5 at most).
  bool GroundImmediatelyUnder();
  bool GroundUnder();
  // Stands the actor on the ground below it; with `followObject`, carried and turned along with a moving
  // object it stands on, then settled again.
  void SetSidekickHeight(bool followObject);
  gmHeightMapResultHelper& GetHeightQuery() { return *m_heightQuery; }

 protected:
  void DoResume() override;

 private:
  float HeightAboveGround(unsigned int ignoreSurfaces);

  gmSidekickActor* m_sidekickActor = nullptr;
  std::uint32_t m_companionId = 0;
  std::unique_ptr<gmHeightMapResultHelper> m_heightQuery;
};
