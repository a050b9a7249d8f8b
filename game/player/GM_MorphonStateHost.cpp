#include "game/player/GM_MorphonStateHost.h"

#include "game/flow/GM_CallRecord.h"
#include "game/flow/GM_MetaGame.h"
#include "game/flow/GM_MetaGameStaticData.h"
#include "game/player/GM_MorphonData.h"

#include <string>

void gmMorphonStateHost::Hook(const char* name) {
  gmCallRecord::Note(std::string("gmMorphonActor::Hook_") + name);
}

const gmMetaGameHeliantStaticData& gmMorphonStateHost::Character(const gmMorphonData& data) const {
  static const gmMetaGameHeliantStaticData defaults;
  const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
  const gmMetaGameHeliantStaticData* character =
      tuning != nullptr ? tuning->GetHeliantStaticData(data.characterIndex) : nullptr;
  return character != nullptr ? *character : defaults;
}

gmMorphonStateHost& gmMorphonStateHost::Of(const gmMorphonData& data) {
  static gmMorphonStateHost none;
  return data.host != nullptr ? *data.host : none;
}
