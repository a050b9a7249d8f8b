// The game's catalogue of sounds: each sound ID's playback parameters and tone names from "soundlst.txt",
// the random choice of tone and pitch, and the tone libraries resident on the sound processor: a level's
// batches loaded and unloaded as a stack, and the libraries of the playable character and its companions.
#pragma once
#include "foundation/support/QOR_String.h"
#include "sound/game/GM_SoundID.h"

#include <cstdint>
#include <memory>
#include <vector>

class auToneLibrary;
class gmEvent;
template <class T>
class gmEventCallback;
class pkSerialiser;

class gmSoundList {
 public:
  // Smaller is more important.
  using soundPriority = int;

  static constexpr int kStackSlots = 30;
  static constexpr int kGizmiteSlots = 4;
  static constexpr int kBatchCount = 10;

  enum Stem : int {
    Stem_Dialogue = 1,
    Stem_Effects = 2,
    Stem_Music = 4,
    Stem_Looping = 8,
    Stem_NotPositional = 16,
    Stem_Sting = 32,
    Stem_AlertsAI = 64,
    Stem_TwoChannelSting = 128,
    Stem_AlertFlag = 256,
    Stem_Sequence = 512,
  };

  struct playbackParameters {
    float MinDist;
    float Volume;
    float MinPitchBend;
    float MaxPitchBend;
    int Stem;
  };
  struct soundProperties {
    std::vector<qorString> toneNames;
    std::unique_ptr<playbackParameters> parameters;  // null until the sound is defined
    int toneCount = 0;
    const char* name = nullptr;
  };
  struct toneLib {
    auToneLibrary* library = nullptr;
    qorString name;
    std::uint8_t loaded = 0;
  };
  struct toneLibBatch {
    int unloadCount = 0;
    int loadCount = 0;
    qorString name;
    std::vector<qorString> libraryNames;
    bool defined = false;
  };

  static constexpr const char* c_soundListFileName = "soundlst.txt";
  static constexpr const char* c_englishSoundsDirectory = "sound/english/";
  static constexpr const char* c_loadNextBatchEventName = "LoadNextSoundBatch";

  // Sound system bit 1: the table, the names, the list, and (library on) the 35 library objects.
  static void SetAllSoundProperties();
  static void DestroyAllSoundProperties();
  static bool IsCreated();
  static void SetSoundIDNames();
  // Reads "soundlst.txt"; a missing file loads nothing.
  static void LoadSoundList();
  // The same over a serialiser already open on the file's content.
  static void LoadSoundList(pkSerialiser& serialiser, const char* fileName);
  static void ResetToneLibraries();

  // Null when the sound is not defined.
  static const playbackParameters* GetPlaybackParameters(gmSoundID id);
  // The sound must be defined: asking for an undefined one stops the program, naming it.
  static int GetSoundStem(gmSoundID id);
  static float GetPitchBend(gmSoundID id);
  static qorString GetToneName(gmSoundID id);
  static const char* GetSoundIDName(gmSoundID id);
  static gmSoundID GetSoundIDFromString(const qorString& name);
  static gmSoundID GetSoundIDFromStringNoFatalError(const qorString& name);

  // Reads the sound level file of `directory` (ending in "/") into the batch records; loads no library.
  static void LoadSoundLevel(const char* directory, bool allowReturnVariant);
  // The same over a serialiser already open on a sound level file.
  static void LoadSoundLevel(pkSerialiser& serialiser, const char* fileName);
  static void LoadBatch(int batch, bool withPlayer, bool asynchronous);
  static void LoadNextBatch(bool asynchronous);
  static void UnloadAllBatches();
  static void LoadGizmiteTones();
  static void UnloadGizmiteTones();

  static void InitialiseLoadSoundTrigger();
  static void UninitialiseLoadSoundTrigger();
  void CallbackForLoadNextBatch(gmEvent* event);

  // What is resident, for the tools and the tests.
  static int GetNumLoadedToneLibs() { return s_numLoadedToneLibs; }
  static int GetNextBatch() { return s_nextBatch; }
  static const toneLib& GetStackSlot(int slot) { return s_toneLibraryStack[slot]; }
  static const toneLib& GetPlayerToneLib() { return s_playerToneLib; }
  static const toneLib& GetGizmiteToneLib(int slot) { return s_gizmiteToneLib[slot]; }
  static const toneLibBatch& GetBatch(int batch) { return s_toneLibBatch[batch]; }

 private:
  static void LoadSlot(toneLib& slot, const qorString& path);
  static void UnloadSlot(toneLib& slot);
  static void FlushIfOutsideFrame();

  static soundProperties* s_soundProperties;
  static toneLib s_toneLibraryStack[kStackSlots];
  static toneLib s_playerToneLib;
  static toneLib s_gizmiteToneLib[kGizmiteSlots];
  static toneLibBatch s_toneLibBatch[kBatchCount];
  static int s_nextBatch;
  static int s_numLoadedToneLibs;
  static qorString s_languageDirectory;
  static gmEventCallback<gmSoundList>* s_instance;
};
