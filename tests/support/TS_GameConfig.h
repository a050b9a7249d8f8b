// The game configuration the tests, the fuzz seeds and the sample disc share: the 49 entries of
// "/configs/0_defs.tmd" as the sample disc has them (data/configs/0_defs.tmd is this table's text form, but
// that the disc runs the intro and the front end),
// written in either form, with entries changed, taken out or added, and the object's type or count
// changed for the bad cases. Header-only.
#pragma once
#include "tests/support/TS_DataWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ts {

struct GameConfigEntry {
  std::string type;  // the dictionary's word: "Bool", "Integer", "Enum", "Float" or "String"
  std::string label;
  std::string value;  // "true"/"false", a number, an enumeration's name, or the string
  std::string names;  // an enumeration's names, in order
};

// The sample configuration: only the game runs (the disc's runs the intro and the front end before it), seed 0,
// one player, the warp-tunnel loading screen.
inline const std::vector<GameConfigEntry>& SampleGameConfig() {
  static const std::vector<GameConfigEntry> entries = {
      {"Bool", "runUIIntro", "false", ""},
      {"Bool", "runUIPreGame", "false", ""},
      {"Bool", "runInGame", "true", ""},
      {"Bool", "runUIPostGame", "true", ""},
      {"Bool", "runMonkeyEnable", "false", ""},
      {"Enum", "timeoutErrors", "Wait", "Wait,Continue,Timed,WaitToo"},
      {"Bool", "render24bit", "false", ""},
      {"Enum", "attractMode", "Off", "Off,Record,Playback,RecordRandom,PlaybackRandom"},
      {"Bool", "warpGateTransition", "true", ""},
      {"Bool", "enableWireframe", "false", ""},
      {"Bool", "enableLoadBalancing", "true", ""},
      {"Integer", "numPlayers", "1", ""},
      {"Bool", "sunGlareEffectsEnabled", "false", ""},
      {"Bool", "reportAnimationUsageOnShutdown", "false", ""},
      {"Integer", "randomSeed", "0", ""},
      {"Enum", "difficulty", "Normal", "Normal,Hard,Extreme"},
      {"Enum", "soundMode", "Stereo", "Off,Mono,Stereo,Surround"},
      {"Bool", "vibrationEnabled", "true", ""},
      {"Bool", "invertYAxis", "false", ""},
      {"Bool", "widescreenEnabled", "false", ""},
      {"Float", "soundVolumeDialogue", "1", ""},
      {"Float", "soundVolumeEffects", "1", ""},
      {"Float", "soundVolumeMusic", "0.8", ""},
      {"String", "levelDirectory", "", ""},
      {"Bool", "restoreVitrionOnDeathMenu", "false", ""},
      {"Bool", "enableIncidentals", "true", ""},
      {"Bool", "oceanSimulation", "true", ""},
      {"Bool", "oceanSimulationAllLevels", "false", ""},
      {"Bool", "enableOcclusion", "true", ""},
      {"Enum", "spawnCreatures", "All", "All,PlayerOnly,None"},
      {"Bool", "creaturesAlwaysUseCover", "false", ""},
      {"Bool", "enableShadelingDeathmatch", "false", ""},
      {"Bool", "godModeEnemies", "false", ""},
      {"Bool", "godModePlayer", "false", ""},
      {"Bool", "automaticSurfaceSlide", "true", ""},
      {"Bool", "humanHeightPlayer", "false", ""},
      {"Bool", "glideSlidesOnInvisibleWalls", "true", ""},
      {"Bool", "clipCameraToCollisionScene", "true", ""},
      {"Bool", "betwixtMode", "true", ""},
      {"Bool", "creatureTextures", "true", ""},
      {"Bool", "editWaterParameters", "false", ""},
      {"Bool", "showHUD", "true", ""},
      {"Bool", "runFMV", "true", ""},
      {"Enum", "cutScenes", "Play", "Off,Play,NoMovies,NoHQ"},
      {"Bool", "enableDDEEditing", "false", ""},
      {"Bool", "dynamicLensFiltersEnabled", "true", ""},
      {"Bool", "enableEcoSystemShadow", "true", ""},
      {"Float", "worldShadowsFadeLevel", "0.5", ""},
      {"Bool", "forcePlanetaryGravity", "false", ""},
  };
  return entries;
}

// What a configuration file differs in from the sample one.
struct GameConfigChanges {
  std::map<std::string, std::string> values;  // label -> value text
  std::vector<std::string> removed;           // labels left out
  std::vector<GameConfigEntry> added;         // entries after the sample's
  std::string typeName = "GameConfig";
  bool secondObject = false;  // a second type beside the configuration
  std::string comment;        // a comment line after the version (text form only)
};

namespace detail {

inline std::int32_t EnumNumber(const GameConfigEntry& entry) {
  std::int32_t number = 0;
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type comma = entry.names.find(',', start);
    if (entry.names.compare(start, comma == std::string::npos ? std::string::npos : comma - start, entry.value) == 0)
      return number;
    if (comma == std::string::npos) return 0;
    start = comma + 1;
    ++number;
  }
}

inline void WriteGameConfigEntry(DataWriter& w, const GameConfigEntry& entry) {
  SerialiserWriter& out = w.Field(entry.type, entry.label);
  if (entry.type == "Bool") {
    out.Bool(entry.value == "true");
  } else if (entry.type == "Integer") {
    out.Int(static_cast<std::int32_t>(std::stol(entry.value)));
  } else if (entry.type == "Float") {
    out.Float(std::stof(entry.value));
  } else if (entry.type == "Enum") {
    w.NamedDefault(entry.value, EnumNumber(entry));
  } else {
    out.String(entry.value);
  }
  w.Hint(entry.type == "Enum" ? "[" + entry.names + "]" : "");
}

}  // namespace detail

// The configuration dictionary in the text (".tmd") or binary (".bmd") form.
inline std::string GameConfigDictionary(bool binary, const GameConfigChanges& changes = {}) {
  DataWriter w(binary);
  w.Version(3523);
  if (!binary && !changes.comment.empty()) w.Out().Text(changes.comment + "\n");
  w.Includes({});
  w.Begin("Dictionary");
  w.Begin(changes.typeName);
  for (GameConfigEntry entry : SampleGameConfig()) {
    bool removed = false;
    for (const std::string& label : changes.removed) removed = removed || label == entry.label;
    if (removed) continue;
    const auto changed = changes.values.find(entry.label);
    if (changed != changes.values.end()) entry.value = changed->second;
    detail::WriteGameConfigEntry(w, entry);
  }
  for (const GameConfigEntry& entry : changes.added) detail::WriteGameConfigEntry(w, entry);
  w.End();
  if (changes.secondObject) {
    w.Begin("GameConfigToo");
    detail::WriteGameConfigEntry(w, {"Bool", "runInGame", "true", ""});
    w.End();
  }
  w.End();
  return w.Bytes();
}

}  // namespace ts
