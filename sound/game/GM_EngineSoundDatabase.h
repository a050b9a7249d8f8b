// The engine-sound tuning of the three playable characters (0 Brisko, 1 Valcor, 2 Medrix): created when the
// sound system starts its engine-data sub-system, filled by the car physics' start-up, read by each car's
// engine sound when it binds.
#pragma once

class gmEngineSoundData;

class gmEngineSoundDatabase {
 public:
  static constexpr int kCharacterCount = 3;
  static constexpr const char* c_fileNames[kCharacterCount] = {"sound/BriskoEngine.txt", "sound/ValcorEngine.txt",
                                                               "sound/MedrixEngine.txt"};

  // A second start-up does nothing.
  static void Startup();
  static void Shutdown();
  static gmEngineSoundDatabase* GetInstance() { return s_instance; }

  // Slots 0, 1 and 2, each from its file (a missing file leaves that record at its defaults).
  void LoadAllEngineSoundStaticData();
  // One slot; an index outside 0..2 is fatal.
  void LoadEngineSoundStaticData(int character);
  // Null when the slot holds no record; an index outside 0..2 is fatal.
  gmEngineSoundData* GetEngineSoundData(int character) const;

 private:
  gmEngineSoundDatabase();
  ~gmEngineSoundDatabase();

  gmEngineSoundData* m_data[kCharacterCount];

  static gmEngineSoundDatabase* s_instance;
};
