// Writes the game's sound definition files for tests and fuzz seeds: a "soundlst.txt" and sound level
// files in either form. Header-only, so that the seed generator can use it.
#pragma once
#include "tests/support/TS_SerialiserWriter.h"

#include <string>
#include <utility>
#include <vector>

// One sound of the list, held as data until the writer below turns it into text or binary. The
// first seven constructor arguments are required, so a test can list sounds in braces; the last
// two serve to bend the file, with a count that disagrees with the names or with strings behind
// them.
struct tsSoundDefinition {
  tsSoundDefinition(std::string soundName, float minDistance, float soundVolume, float minimumPitch, float maximumPitch,
                    int soundStem, std::vector<std::string> toneNames, int count = -1,
                    std::vector<std::string> more = {})
      : name(std::move(soundName)),
        minDist(minDistance),
        volume(soundVolume),
        minPitch(minimumPitch),
        maxPitch(maximumPitch),
        stem(soundStem),
        tones(std::move(toneNames)),
        toneCount(count),
        extra(std::move(more)) {}

  std::string name;
  float minDist = 1.0f;
  float volume = 1.0f;
  float minPitch = 1.0f;
  float maxPitch = 1.0f;
  int stem = 2;
  std::vector<std::string> tones;
  int toneCount = -1;              // -1: as many as `tones`
  std::vector<std::string> extra;  // more strings after the tone names
};

inline std::string tsSoundListFile(const std::vector<tsSoundDefinition>& sounds, bool binary = false) {
  ts::SerialiserWriter w(binary);
  w.BeginBlock("SoundList");
  for (const tsSoundDefinition& sound : sounds) {
    // The count stands ahead of the sound's block, on one line with a 0. Two tones and a toneCount
    // of -1 give 2; a toneCount of 5 gives 5 while two names still follow, and a toneCount of 0 is
    // written as 0.
    w.Text("\t").Int(sound.toneCount < 0 ? static_cast<int>(sound.tones.size()) : sound.toneCount);
    w.Text(" ").Int(0).NewLine();
    w.BeginBlock(sound.name);
    w.Label("MinDist:").Float(sound.minDist).NewLine();
    w.Label("Volume:").Float(sound.volume).NewLine();
    w.Label("MinPitchBend:").Float(sound.minPitch).NewLine();
    w.Label("MaxPitchBend:").Float(sound.maxPitch).NewLine();
    w.Label("Stem:").Int(sound.stem).NewLine();
    w.Label("Parent:").String("None").NewLine();
    for (const std::string& tone : sound.tones) w.Text("\t\t").String(tone).NewLine();
    // These strings are left out of the default count, so a reader that goes by the count meets
    // them where it expects the block's end.
    for (const std::string& more : sound.extra) w.Text("\t\t").String(more).NewLine();
    w.EndBlock();
  }
  w.EndBlock();
  return w.Bytes();
}

struct tsSoundBatch {
  tsSoundBatch(int unloadCount, int loadCount, std::string batchName, std::vector<std::string> libraryNames)
      : unload(unloadCount), load(loadCount), name(std::move(batchName)), libraries(std::move(libraryNames)) {}

  int unload = 0;
  int load = -1;  // -1: as many as `libraries`
  std::string name;
  std::vector<std::string> libraries;
};

inline std::string tsSoundLevelFile(const std::vector<tsSoundBatch>& batches, bool binary) {
  ts::SerialiserWriter w(binary);
  w.BeginBlock("SoundLevel");
  for (const tsSoundBatch& batch : batches) {
    w.Label("ToUnload:").Int(batch.unload).NewLine();
    // The default counts the libraries alone: a batch name with three libraries gives 3, though
    // four strings stand in the block below. A load of 0 or more is written as given, matching or
    // not.
    w.Label("ToLoad:").Int(batch.load < 0 ? static_cast<int>(batch.libraries.size()) : batch.load).NewLine();
    w.BeginBlock("Load");
    w.Text("\t\t").String(batch.name).NewLine();
    for (const std::string& library : batch.libraries) w.Text("\t\t").String(library).NewLine();
    w.EndBlock();
  }
  w.EndBlock();
  return w.Bytes();
}
