// The level's sound database ("soundinf"): the data objects that place looping sounds, sound zones and
// ambience, read against the sound dictionary ("sound.bmd" or "sound.tmd").
#pragma once

class dbDatabase;
class dbDictionary;

class gmSoundLevelInfo {
 public:
  static constexpr const char* c_binaryDictionaryName = "sound.bmd";
  static constexpr const char* c_textDictionaryName = "sound.tmd";
  static constexpr const char* c_databaseName = "soundinf";

  // An empty database and no dictionary; a second start-up stops the program.
  static void Startup();
  // Gives the dictionary back and deletes the database; without a start-up the program stops.
  static void Shutdown();
  static gmSoundLevelInfo* Instance() { return s_instance; }

  // Takes the sound dictionary (fatal when neither form loads) and reads `directory` + "soundinf" (".bdb",
  // else ".tdb"); without that file the database stays empty. What an earlier level loaded is let go first.
  void LoadSoundLevelInfo(const char* directory);
  dbDatabase* GetSoundLevelDB() const { return m_soundLevelDB; }

 private:
  gmSoundLevelInfo();
  ~gmSoundLevelInfo();
  void Release();

  dbDatabase* m_soundLevelDB;
  dbDictionary* m_soundDictionary;

  static gmSoundLevelInfo* s_instance;
};
