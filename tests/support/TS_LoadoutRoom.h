// The companion-robot screens' world for tests: the front-end room made in memory with its ring effects and
// companion console started, a texture archive, and the meta game's companion records and character state
// set per test and put back after. Header-only.
#pragma once
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameGizmiteStaticData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/room/GM_UIGizmiteEffects.h"
#include "game/ui/room/GM_UIRingEffects.h"
#include "tests/support/TS_FrontEndRoom.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingMeshDevice.h"

#include <cstdint>
#include <vector>

namespace ts {

constexpr std::uint64_t GizmiteBit(int b) {
  return std::uint64_t{1} << b;
}

class LoadoutRoom {
 public:
  LoadoutRoom() : room(device) {
    for (int b = 0; b < gmMetaGameStaticData::c_gizmiteCount; ++b) m_saved.push_back(Record(GizmiteBit(b)));
    // Every companion starts out of the headquarters' reach; tests give the ones they use.
    for (int b = 0; b < gmMetaGameStaticData::c_gizmiteCount; ++b) {
      gmMetaGameGizmiteStaticData& record = Record(GizmiteBit(b));
      record.m_equipInHQ = false;
      record.m_slot = -1;
    }
    gmMetaGame::GetProgressData()->ClearData();
    Hero().ClearData();
    rings.StartUp();
    console.StartUp();
  }
  ~LoadoutRoom() {
    console.Shutdown();
    rings.Shutdown();
    for (int b = 0; b < gmMetaGameStaticData::c_gizmiteCount; ++b) Record(GizmiteBit(b)) = m_saved[b];
    gmMetaGame::GetProgressData()->ClearData();
    Hero().ClearData();
  }
  LoadoutRoom(const LoadoutRoom&) = delete;
  LoadoutRoom& operator=(const LoadoutRoom&) = delete;

  static gmMetaGameGizmiteStaticData& Record(std::uint64_t id) {
    return const_cast<gmMetaGameGizmiteStaticData&>(*gmMetaGame::GetStaticData()->GetGizmiteStaticData(id));
  }
  static gmMetaGameHeliantData& Hero() { return *gmMetaGame::GetEpisodeData()->GetHeliantData(); }
  // Companion `bit`, fit for the headquarters, with its slot, team, cost and icon group.
  static void Companion(int bit, int slot, int team, int cost, int icon = 0, bool equipInHQ = true,
                        int restrictToButton = 0) {
    gmMetaGameGizmiteStaticData& record = Record(GizmiteBit(bit));
    record.m_slot = slot;
    record.m_team = team;
    record.m_powerCost = cost;
    record.m_icon = icon;
    record.m_equipInHQ = equipInHQ;
    record.m_restrictToButton = restrictToButton;
    record.m_paletteIndex = 0;
    record.m_nodeToKeepIndex = 0;
  }
  // Front-end updates of the room's rings and console.
  void Advance(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrontEndFrame) {
      rings.Update(kFrontEndFrame);
      console.Update(kFrontEndFrame);
    }
  }

  ts::GraphicsLibrary library;
  tsRecordingMeshDevice device;
  gmTextureArchive archive;
  ts::FrontEndRoom room;
  gmUIRingEffects rings;
  gmUIGizmiteEffects console;

 private:
  std::vector<gmMetaGameGizmiteStaticData> m_saved;
};

}  // namespace ts
