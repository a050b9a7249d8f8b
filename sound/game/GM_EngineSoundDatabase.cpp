/*
 * Owns one engine-sound record per playable character behind a single instance that lives between
 * Startup and Shutdown. Loading fills a slot with a new record, and readers get a bare pointer
 * that the database still owns. Every access by index passes the same range check first.
 */
#include "sound/game/GM_EngineSoundDatabase.h"

#include "foundation/support/QOR_FatalError.h"
#include "sound/game/GM_EngineSoundData.h"

namespace gmEngineSoundDatabaseImpl {

// Keeps a bad index from reaching the array: 0 to 2 return at once, while -1 or 3 is printed and
// then stops the program.
void CheckCharacter(int character) {
  if (character >= 0 && character < gmEngineSoundDatabase::kCharacterCount) return;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("gmEngineSoundDatabase: character %d outside 0..2\n", character));
  qorFatalErrorMinimal();
}

}  // namespace gmEngineSoundDatabaseImpl

gmEngineSoundDatabase* gmEngineSoundDatabase::s_instance = nullptr;

gmEngineSoundDatabase::gmEngineSoundDatabase() : m_data{} {}

gmEngineSoundDatabase::~gmEngineSoundDatabase() {
  for (gmEngineSoundData*& data : m_data) {
    delete data;
    data = nullptr;
  }
}

void gmEngineSoundDatabase::Startup() {
  if (!s_instance) s_instance = new gmEngineSoundDatabase();
}

void gmEngineSoundDatabase::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}

void gmEngineSoundDatabase::LoadAllEngineSoundStaticData() {
  for (int character = 0; character < kCharacterCount; ++character) LoadEngineSoundStaticData(character);
}

void gmEngineSoundDatabase::LoadEngineSoundStaticData(int character) {
  gmEngineSoundDatabaseImpl::CheckCharacter(character);
  // A reload frees the old record first, so a pointer taken earlier from GetEngineSoundData
  // dangles and its holder must fetch and bind the new one.
  delete m_data[character];
  m_data[character] = new gmEngineSoundData();
  m_data[character]->Load(c_fileNames[character]);
}

gmEngineSoundData* gmEngineSoundDatabase::GetEngineSoundData(int character) const {
  gmEngineSoundDatabaseImpl::CheckCharacter(character);
  return m_data[character];
}
