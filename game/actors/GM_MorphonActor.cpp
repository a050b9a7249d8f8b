#include "game/actors/GM_MorphonActor.h"

#include "game/flow/GM_CallRecord.h"

#include <string>

gmMorphonActor::gmMorphonActor(unsigned short characterId) : m_characterId(characterId) {
  m_data.characterIndex = characterId;
  gmCallRecord::Note("gmMorphonActor(" + std::to_string(characterId) + ")");
}
