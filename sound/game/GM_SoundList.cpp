/*
 * Holds the table of sound properties, indexed by sound ID and filled from the sound list, and
 * manages the tone libraries a level needs. A level file gives up to ten batches, each taking
 * libraries off the top of a stack and then putting new ones on. LoadSoundLevel only reads these
 * records; LoadBatch builds the stack as it stands after a chosen batch, and LoadNextBatch goes on
 * from there, one batch per call or trigger event. SetAllSoundProperties has to come first, since
 * it makes the table and the library objects. All this state is static.
 */
#include "sound/game/GM_SoundList.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "foundation/support/QOR_FatalError.h"
#include "sound/game/GM_EventCallback.h"
#include "sound/game/GM_SoundRandom.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/AU_AudioDeviceBase.h"
#include "sound/library/AU_ToneLibrary.h"

#include <cstring>
#include <string>

namespace gmSoundListImpl {

// Built from the same list as the gmSoundID enum, so the index of a name is its ID; "None" and
// "Max" are in it too.
const char* const kSoundIDNames[gmSoundID_Count] = {
#define X(name) #name,
#include "sound/game/GM_SoundIDList.h"
#undef X
};

const char kSoundListBlock[] = "SoundList";
const char kSoundLevelBlock[] = "SoundLevel";
const char kLoadBlock[] = "Load";
const char kSoundLevelBinary[] = "soundlvl.bt";
const char kSoundLevelText[] = "soundlvl.txt";
const char kReturnSoundLevelBinary[] = "soundlvl_ret.bt";
const char kReturnSoundLevelText[] = "soundlvl_ret.txt";
const char kToneLibraryExtension[] = ".tlb";
// Attribute word of the library objects.
constexpr unsigned int kToneLibraryAttributes = 0;
// Episodes whose return variant is never read: none, and the last.
constexpr int kNoEpisode = -1;
constexpr int kLastEpisode = 8;
// The episode in which the playable character brings no tone library of its own.
constexpr int kEpisodeWithoutCharacterTones = 7;

// When this is false no library objects are created, but batches are still read and the stack is
// still tracked by name.
bool LibraryEnabled() {
  return gmSoundSystem3::IsWarblixEnabled() && gmSoundSystem3::GetAudioDevice() != nullptr;
}

int CurrentEpisode() {
  auto hook = gmSoundSystem3::Hooks().getCurrentEpisode;
  return hook ? hook() : kNoEpisode;
}

[[noreturn]] void BadData(const char* file, pkSerialiser& serialiser, const std::string& check) {
  qorFatalBadData(file, serialiser.Tell(), check.c_str());
}

// The ID is tested against the table before it is used as an index, because an out-of-range number
// also ends up here.
[[noreturn]] void UndefinedSound(const char* what, gmSoundID id) {
  const bool named = id >= 0 && id < gmSoundID_Count;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmSoundList: %s of sound %d \"%s\", which \"%s\" does not define\n", what, static_cast<int>(id),
      named ? kSoundIDNames[id] : "<no such ID>", gmSoundList::c_soundListFileName));
  qorFatalErrorMinimal();
}

// A dot anywhere in the name counts as an extension: "level" becomes "level.tlb", while
// "level.tlb" stays as it is.
qorString WithLibraryExtension(const qorString& name) {
  return name.find('.') == qorString::npos ? name + kToneLibraryExtension : name;
}

}  // namespace gmSoundListImpl

// A null table also means that the sound list has not been created; IsCreated and the lookups go
// by it.
gmSoundList::soundProperties* gmSoundList::s_soundProperties = nullptr;
gmSoundList::toneLib gmSoundList::s_toneLibraryStack[kStackSlots];
gmSoundList::toneLib gmSoundList::s_playerToneLib;
gmSoundList::toneLib gmSoundList::s_gizmiteToneLib[kGizmiteSlots];
gmSoundList::toneLibBatch gmSoundList::s_toneLibBatch[kBatchCount];
int gmSoundList::s_nextBatch = 0;
int gmSoundList::s_numLoadedToneLibs = 0;
qorString gmSoundList::s_languageDirectory;
gmEventCallback<gmSoundList>* gmSoundList::s_instance = nullptr;

// A second call first destroys what the earlier one made. The table must exist before the names
// and the list are put into it.
void gmSoundList::SetAllSoundProperties() {
  if (s_soundProperties) DestroyAllSoundProperties();
  s_instance = new gmEventCallback<gmSoundList>();
  s_soundProperties = new soundProperties[gmSoundID_Count];
  // This has to run before the libraries are created below, because it overwrites the slots and
  // with them their library pointers.
  ResetToneLibraries();
  SetSoundIDNames();
  LoadSoundList();
  s_languageDirectory = c_englishSoundsDirectory;
  if (!gmSoundListImpl::LibraryEnabled()) return;
  auAudioDeviceBase* device = gmSoundSystem3::GetAudioDevice();
  for (toneLib& slot : s_toneLibraryStack)
    slot.library = device->CreateToneLibrary(gmSoundListImpl::kToneLibraryAttributes);
  s_playerToneLib.library = device->CreateToneLibrary(gmSoundListImpl::kToneLibraryAttributes);
  for (toneLib& slot : s_gizmiteToneLib)
    slot.library = device->CreateToneLibrary(gmSoundListImpl::kToneLibraryAttributes);
}

// The library objects go back to the device first, since clearing the slots loses the pointers.
// The audio device must therefore still be there when this is called.
void gmSoundList::DestroyAllSoundProperties() {
  if (gmSoundListImpl::LibraryEnabled()) {
    auAudioDeviceBase* device = gmSoundSystem3::GetAudioDevice();
    // The gizmite slots are listed one by one, so a change to kGizmiteSlots has to be matched
    // here.
    for (toneLib* slot :
         {&s_playerToneLib, &s_gizmiteToneLib[0], &s_gizmiteToneLib[1], &s_gizmiteToneLib[2], &s_gizmiteToneLib[3]})
      if (slot->library) device->DeleteToneLibrary(slot->library);
    for (toneLib& slot : s_toneLibraryStack)
      if (slot.library) device->DeleteToneLibrary(slot.library);
  }
  for (toneLib& slot : s_toneLibraryStack) slot = toneLib();
  s_playerToneLib = toneLib();
  for (toneLib& slot : s_gizmiteToneLib) slot = toneLib();
  for (toneLibBatch& batch : s_toneLibBatch) batch = toneLibBatch();
  s_nextBatch = 0;
  s_numLoadedToneLibs = 0;
  delete[] s_soundProperties;
  s_soundProperties = nullptr;
  delete s_instance;
  s_instance = nullptr;
}

bool gmSoundList::IsCreated() {
  return s_soundProperties != nullptr;
}

void gmSoundList::SetSoundIDNames() {
  for (int id = 0; id < gmSoundID_Count; ++id) s_soundProperties[id].name = gmSoundListImpl::kSoundIDNames[id];
}

// Overwrites the slots without deleting the library objects in them, so it must run only while
// they hold none.
void gmSoundList::ResetToneLibraries() {
  if (gmSoundListImpl::LibraryEnabled())
    for (toneLib& slot : s_toneLibraryStack) slot = toneLib();
  s_playerToneLib = toneLib();
  for (toneLib& slot : s_gizmiteToneLib) slot = toneLib();
  for (toneLibBatch& batch : s_toneLibBatch) batch = toneLibBatch();
}

void gmSoundList::LoadSoundList() {
  pkTextFileInputStream stream(c_soundListFileName);
  // A file that does not open leaves all sounds undefined; the first request for a stem, pitch or
  // tone then stops the program.
  if (!stream.Good()) return;
  pkSerialiser serialiser(stream);
  LoadSoundList(serialiser, c_soundListFileName);
}

// Each entry is a tone count, a second number that is not used, and a block whose type is the
// sound's name. An error between entries ends the reading and keeps the sounds read so far, while
// bad data inside a known sound's block stops the program.
void gmSoundList::LoadSoundList(pkSerialiser& serialiser, const char* fileName) {
  using gmSoundListImpl::BadData;
  if (!s_soundProperties || !serialiser.PeekBlockTypeMatch(gmSoundListImpl::kSoundListBlock)) return;
  serialiser.BeginBlock(gmSoundListImpl::kSoundListBlock, nullptr);
  bool damaged = false;
  while (serialiser.Good() && !serialiser.BlockEnded()) {
    int toneCount = 0;
    int unused = 0;
    serialiser.Serialise(toneCount);
    serialiser.Serialise(unused);
    const qorString type = serialiser.PeekBlockType();
    // No block follows (or one without a type): the rest of the list is damaged.
    if (!serialiser.Good() || type.empty()) {
      damaged = true;
      break;
    }
    const gmSoundID id = GetSoundIDFromStringNoFatalError(type);
    // Unknown names are skipped, and of two entries for the same sound the first one counts. The
    // skip comes before the tone count is checked, so a bad count in a skipped entry does no harm.
    if (id == gmSoundID_None || s_soundProperties[id].parameters) {
      serialiser.SkipBlock();
      continue;
    }
    const std::string sound = std::string("sound \"") + type.c_str() + "\"";
    if (toneCount < 1) BadData(fileName, serialiser, sound + ": tone count " + std::to_string(toneCount) + " below 1");
    auto parameters = std::make_unique<playbackParameters>();
    serialiser.BeginBlock(type, nullptr);
    serialiser.TextLabel("MinDist:").Serialise(parameters->MinDist);
    serialiser.TextLabel("Volume:").Serialise(parameters->Volume);
    serialiser.TextLabel("MinPitchBend:").Serialise(parameters->MinPitchBend);
    serialiser.TextLabel("MaxPitchBend:").Serialise(parameters->MaxPitchBend);
    serialiser.TextLabel("Stem:").Serialise(parameters->Stem);
    qorString parent;
    // Parent is read only to get past it; the value is not kept.
    serialiser.TextLabel("Parent:").StringData(parent);
    std::vector<qorString> toneNames;
    for (int i = 0; i < toneCount; ++i) {
      // Tested before each name, so a count larger than the list is reported with its offset
      // instead of reading on into the next entry.
      if (!serialiser.Good() || serialiser.BlockEnded())
        BadData(fileName, serialiser,
                sound + ": " + std::to_string(toneCount) + " tone names run past the end of its block");
      toneNames.emplace_back();
      serialiser.StringData(toneNames.back());
    }
    if (!serialiser.Good()) BadData(fileName, serialiser, sound + ": its block is damaged");
    if (parameters->Stem == 0) BadData(fileName, serialiser, sound + ": stem 0");
    soundProperties& properties = s_soundProperties[id];
    // The entry is filled only after all checks have passed, since a non-null parameters pointer
    // is what marks a sound as defined.
    properties.parameters = std::move(parameters);
    properties.toneNames = std::move(toneNames);
    properties.toneCount = toneCount;
    // Goes past anything left in the block after the tone names, so that EndBlock finds the end.
    serialiser.SeekBlockEnd();
    serialiser.EndBlock(type);
  }
  if (damaged || !serialiser.Good()) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmSoundList: \"%s\" stops at offset %d: the rest is not read\n", fileName, serialiser.Tell()));
    // The list block is left open here, as its end cannot be reached in a damaged stream.
    return;
  }
  serialiser.EndBlock(gmSoundListImpl::kSoundListBlock);
}

// Null covers three cases: no table yet, an ID out of range, and a sound that the list does not
// define. The pointer is good until DestroyAllSoundProperties.
const gmSoundList::playbackParameters* gmSoundList::GetPlaybackParameters(gmSoundID id) {
  if (!s_soundProperties || id < 0 || id >= gmSoundID_Count) return nullptr;
  return s_soundProperties[id].parameters.get();
}

int gmSoundList::GetSoundStem(gmSoundID id) {
  const playbackParameters* parameters = GetPlaybackParameters(id);
  if (!parameters) gmSoundListImpl::UndefinedSound("the stem", id);
  return parameters->Stem;
}

float gmSoundList::GetPitchBend(gmSoundID id) {
  const playbackParameters* parameters = GetPlaybackParameters(id);
  if (!parameters) gmSoundListImpl::UndefinedSound("the pitch", id);
  const unsigned int r = gmSoundRandom::Draw();
  return parameters->MinPitchBend +
         (parameters->MaxPitchBend - parameters->MinPitchBend) * static_cast<float>(r) * gmSoundRandom::kReciprocalMax;
}

qorString gmSoundList::GetToneName(gmSoundID id) {
  if (!GetPlaybackParameters(id)) gmSoundListImpl::UndefinedSound("a tone", id);
  const soundProperties& properties = s_soundProperties[id];
  if (properties.toneCount == 1) return properties.toneNames[0];
  const std::uint64_t r = gmSoundRandom::Draw();
  // Scales the draw to the number of tones: with 3 tones a draw of 30000 gives 90000 / 65536 = 1,
  // and 65535 gives 2. The product is 64 bits wide so that it cannot overflow, and the index stays
  // in range as long as draws are below 65536.
  const std::size_t index = static_cast<std::size_t>((r * static_cast<std::uint64_t>(properties.toneCount)) / 65536u);
  return properties.toneNames[index];
}

const char* gmSoundList::GetSoundIDName(gmSoundID id) {
  return id >= 0 && id < gmSoundID_Count ? gmSoundListImpl::kSoundIDNames[id] : "";
}

gmSoundID gmSoundList::GetSoundIDFromString(const qorString& name) {
  const gmSoundID id = GetSoundIDFromStringNoFatalError(name);
  if (id == gmSoundID_None) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmSoundList: \"%s\" is no sound name\n", name.c_str()));
    qorFatalErrorMinimal();
  }
  return id;
}

// The search leaves out "None" and "Max", so gmSoundID_None can only mean that the name was not
// found.
gmSoundID gmSoundList::GetSoundIDFromStringNoFatalError(const qorString& name) {
  for (int id = 1; id < gmSoundID_Max; ++id)
    if (name == gmSoundListImpl::kSoundIDNames[id]) return static_cast<gmSoundID>(id);
  return gmSoundID_None;
}

// Reads the batch records and sets the counters to the start; it loads no library itself.
// LoadBatch or LoadNextBatch has to follow.
void gmSoundList::LoadSoundLevel(const char* directory, bool allowReturnVariant) {
  using namespace gmSoundListImpl;
  s_nextBatch = 0;
  s_numLoadedToneLibs = 0;
  const int episode = CurrentEpisode();
  auto completed = gmSoundSystem3::Hooks().isEpisodeCompleted;
  // The return variant needs the caller's leave, a known episode other than the last, and a hook
  // that reports the episode completed. Once chosen, it does not fall back to the ordinary file.
  const bool returning =
      allowReturnVariant && episode != kNoEpisode && episode != kLastEpisode && completed && completed(episode);
  const qorString base = directory ? directory : "";
  const qorString binaryName = base + (returning ? kReturnSoundLevelBinary : kSoundLevelBinary);
  {
    pkBinaryFileInputStream binary(binaryName);
    // A binary file that opens settles the matter: the text file is not tried, even if the binary
    // one turns out damaged.
    if (binary.Good()) {
      pkSerialiser serialiser(binary);
      LoadSoundLevel(serialiser, binaryName.c_str());
      return;
    }
  }
  const qorString textName = base + (returning ? kReturnSoundLevelText : kSoundLevelText);
  pkTextFileInputStream text(textName);
  // With neither file present no batch is read.
  if (!text.Good()) return;
  pkSerialiser serialiser(text);
  LoadSoundLevel(serialiser, textName.c_str());
}

// Reads the batches in order and follows the stack height they would produce, so a bad level file
// is caught here and not halfway through play.
void gmSoundList::LoadSoundLevel(pkSerialiser& serialiser, const char* fileName) {
  using gmSoundListImpl::BadData;
  if (!serialiser.PeekBlockTypeMatch(gmSoundListImpl::kSoundLevelBlock)) return;
  serialiser.BeginBlock(gmSoundListImpl::kSoundLevelBlock, nullptr);
  int height = 0;
  for (int batch = 0; serialiser.Good() && !serialiser.BlockEnded(); ++batch) {
    const std::string named = "batch " + std::to_string(batch);
    if (batch >= kBatchCount) BadData(fileName, serialiser, "an 11th batch: a level has at most 10");
    toneLibBatch read;
    serialiser.TextLabel("ToUnload:").Serialise(read.unloadCount);
    serialiser.TextLabel("ToLoad:").Serialise(read.loadCount);
    serialiser.TextNewLine();
    if (!serialiser.Good()) break;
    if (read.unloadCount < 0 || read.loadCount < 0)
      BadData(fileName, serialiser,
              named + ": counts " + std::to_string(read.unloadCount) + ", " + std::to_string(read.loadCount));
    // Unloading counts before loading: from a height of 12, a batch that unloads 4 and loads 6
    // goes to 8 and then 14. A height of exactly 30 is still allowed.
    height -= read.unloadCount;
    if (height < 0) BadData(fileName, serialiser, named + " takes the library stack below 0");
    height += read.loadCount;
    if (height > kStackSlots) BadData(fileName, serialiser, named + " takes the library stack past 30 libraries");
    serialiser.BeginBlock(gmSoundListImpl::kLoadBlock, nullptr);
    serialiser.StringData(read.name);
    for (int i = 0; i < read.loadCount; ++i) {
      if (!serialiser.Good() || serialiser.BlockEnded())
        BadData(fileName, serialiser,
                named + ": " + std::to_string(read.loadCount) + " library names run past the end of its block");
      qorString name;
      serialiser.StringData(name);
      read.libraryNames.push_back(gmSoundListImpl::WithLibraryExtension(name));
    }
    if (!serialiser.Good()) BadData(fileName, serialiser, named + ": its block is damaged");
    serialiser.EndBlock(gmSoundListImpl::kLoadBlock);
    read.defined = true;
    // Stored only once the whole batch has been checked; the load methods refuse a record that is
    // not marked defined.
    s_toneLibBatch[batch] = std::move(read);
  }
  if (!serialiser.Good()) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmSoundList: \"%s\" stops at offset %d: the rest is not read\n", fileName, serialiser.Tell()));
    return;
  }
  serialiser.EndBlock(gmSoundListImpl::kSoundLevelBlock);
}

// Without a library object, as when libraries are disabled, this does nothing, so callers can keep
// the slot's name and flag up to date either way.
void gmSoundList::LoadSlot(toneLib& slot, const qorString& path) {
  if (slot.library) slot.library->Load(path);
}

void gmSoundList::UnloadSlot(toneLib& slot) {
  if (slot.library) slot.library->Unload();
}

// The flush is left out while the device is inside a frame.
void gmSoundList::FlushIfOutsideFrame() {
  auAudioDeviceBase* device = gmSoundSystem3::GetAudioDevice();
  if (device && !device->IsInFrame()) device->FlushState();
}

// Jumps straight to the state after the given batch. It replays all batches from 0 by name only
// and then loads what remains, so a library that a later batch takes off is not loaded for
// nothing. If batch 0 loads A, B and C, and batch 1 unloads one and loads D, then A, B and D are
// loaded.
void gmSoundList::LoadBatch(int batch, bool withPlayer, bool) {
  using namespace gmSoundListImpl;
  if (batch < 0 || batch >= kBatchCount || !s_toneLibBatch[batch].defined) return;
  s_nextBatch = batch;
  int height = 0;
  for (int i = 0; i <= batch; ++i) {
    const toneLibBatch& record = s_toneLibBatch[i];
    const int lowered = height - record.unloadCount;
    // The bounds are tested before any slot is touched, because the loops below index the stack
    // without a check.
    if (lowered < 0 || lowered + record.loadCount > kStackSlots) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmSoundList: batch %d takes the library stack outside 0..%d\n", i, kStackSlots));
      qorFatalErrorMinimal();
    }
    // The slots between the lowered and the old height are those this batch takes off; their names
    // go before new ones are written over them.
    for (int slot = lowered; slot < height; ++slot) {
      s_toneLibraryStack[slot].name.clear();
      s_toneLibraryStack[slot].loaded = 0;
    }
    height = lowered;
    for (const qorString& name : record.libraryNames) {
      s_toneLibraryStack[height].name = name;
      s_toneLibraryStack[height].loaded = 1;
      ++height;
    }
  }
  const bool enabled = LibraryEnabled();
  if (enabled)
    for (int slot = 0; slot < height; ++slot)
      LoadSlot(s_toneLibraryStack[slot], s_languageDirectory + s_toneLibraryStack[slot].name);
  if (withPlayer && enabled) {
    // In episode 7 the character's library is left out, but the gizmite libraries below are still
    // loaded.
    if (CurrentEpisode() != kEpisodeWithoutCharacterTones) {
      auto character = gmSoundSystem3::Hooks().getCharacterToneLibrary;
      s_playerToneLib.name = character ? character() : qorString();
      if (!s_playerToneLib.name.empty()) {
        s_playerToneLib.loaded = 1;
        LoadSlot(s_playerToneLib, s_languageDirectory + s_playerToneLib.name + kToneLibraryExtension);
      }
    }
    LoadGizmiteTones();
  }
  if (enabled) FlushIfOutsideFrame();
  // LoadNextBatch takes this height as the top of the stack and goes on with the batch after this
  // one.
  s_numLoadedToneLibs = height;
  s_nextBatch = batch + 1;
}

// Changes only what one batch asks for and leaves the rest of the stack loaded. After the last
// defined batch it returns without moving on, so further calls have no effect.
void gmSoundList::LoadNextBatch(bool) {
  if (s_nextBatch < 0 || s_nextBatch >= kBatchCount || !s_toneLibBatch[s_nextBatch].defined) return;
  const toneLibBatch& record = s_toneLibBatch[s_nextBatch];
  const bool enabled = gmSoundListImpl::LibraryEnabled();
  for (int i = 0; i < record.unloadCount; ++i) {
    // The count is one past the top slot, so it is lowered before it is used as an index;
    // libraries leave in the reverse of the order they came.
    if (--s_numLoadedToneLibs < 0) {
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("gmSoundList: batch %d takes the library stack below 0\n", s_nextBatch));
      qorFatalErrorMinimal();
    }
    toneLib& slot = s_toneLibraryStack[s_numLoadedToneLibs];
    if (enabled) UnloadSlot(slot);
    slot.name.clear();
    slot.loaded = 0;
  }
  for (const qorString& name : record.libraryNames) {
    if (s_numLoadedToneLibs >= kStackSlots) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmSoundList: batch %d takes the library stack past %d libraries\n", s_nextBatch, kStackSlots));
      qorFatalErrorMinimal();
    }
    toneLib& slot = s_toneLibraryStack[s_numLoadedToneLibs];
    slot.name = s_languageDirectory + name;
    if (enabled) LoadSlot(slot, slot.name);
    slot.loaded = 1;
    ++s_numLoadedToneLibs;
  }
  if (enabled) FlushIfOutsideFrame();
  ++s_nextBatch;
}

// Empties the libraries but keeps the library objects for the next level; only
// DestroyAllSoundProperties deletes those. The batch records are cleared too, so LoadBatch and
// LoadNextBatch do nothing until a new level file is read.
void gmSoundList::UnloadAllBatches() {
  if (!gmSoundListImpl::LibraryEnabled()) return;
  UnloadGizmiteTones();
  UnloadSlot(s_playerToneLib);
  s_playerToneLib.name.clear();
  s_playerToneLib.loaded = 0;
  for (int slot = kStackSlots - 1; slot >= 0; --slot) {
    toneLib& lib = s_toneLibraryStack[slot];
    // Only slots marked as loaded are unloaded, from the top of the stack down.
    if (lib.loaded) UnloadSlot(lib);
    lib.name.clear();
    lib.loaded = 0;
  }
  for (toneLibBatch& batch : s_toneLibBatch) batch = toneLibBatch();
  FlushIfOutsideFrame();
  s_nextBatch = 0;
  s_numLoadedToneLibs = 0;
}

// Loads the libraries that the hook names for the attached gizmites, outside the batch stack. A
// slot for which the hook returns false stays as it was, and an empty name is noted but not
// loaded.
void gmSoundList::LoadGizmiteTones() {
  if (!gmSoundListImpl::LibraryEnabled()) return;
  auto attached = gmSoundSystem3::Hooks().getAttachedGizmiteToneLibrary;
  if (!attached) return;
  for (int slot = 0; slot < kGizmiteSlots; ++slot) {
    qorString name;
    if (!attached(slot, name)) continue;
    toneLib& lib = s_gizmiteToneLib[slot];
    lib.name = name;
    if (name.empty()) continue;
    lib.loaded = 1;
    LoadSlot(lib, s_languageDirectory + name + gmSoundListImpl::kToneLibraryExtension);
  }
}

// Clears each slot's contents and name but leaves its library object in place, so LoadGizmiteTones
// can fill it again.
void gmSoundList::UnloadGizmiteTones() {
  if (!gmSoundListImpl::LibraryEnabled()) return;
  for (toneLib& lib : s_gizmiteToneLib) {
    UnloadSlot(lib);
    lib.name.clear();
    lib.loaded = 0;
  }
}

void gmSoundList::InitialiseLoadSoundTrigger() {
  // The callback needs an object to call its method on, although the state is static. A
  // function-level static lives until the program ends, so the pointer given to Initialise stays
  // valid.
  static gmSoundList s_list;
  // SetAllSoundProperties normally makes this object; it is made here only if that has not
  // happened.
  if (!s_instance) s_instance = new gmEventCallback<gmSoundList>();
  s_instance->Initialise(c_loadNextBatchEventName, &s_list, &gmSoundList::CallbackForLoadNextBatch);
  s_instance->Wait(true);
}

// Undoes the set-up in reverse order. The callback object itself stays, so the trigger can be
// initialised again, and DestroyAllSoundProperties deletes it.
void gmSoundList::UninitialiseLoadSoundTrigger() {
  if (!s_instance) return;
  s_instance->Wait(false);
  s_instance->UnInitialise();
}

// The event's contents are not looked at: each firing moves the level on by one batch.
void gmSoundList::CallbackForLoadNextBatch(gmEvent*) {
  LoadNextBatch(true);
}
