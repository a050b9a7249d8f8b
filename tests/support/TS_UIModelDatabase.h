// The front end's model list ("UIModels_Heliants.tdb") written from a table of models, in the text form,
// over the sample disc's dictionary "UIModels.tmd": for tests and the fuzz target's seeds. Header-only.
#pragma once
#include <string>
#include <vector>

namespace ts {

struct UIModelEntry {
  std::string type;  // "Model", "AnimatingModel", "EffectsModel" or anything else
  std::string name;
  std::string file;
  std::string directory;
  std::string animName;  // animating models only; empty: the file name
  float position[3] = {0.0f, 0.0f, 0.0f};
};

inline constexpr char kUIModelDictionaryPath[] = "/UserInterface/UIData/PreGame/UIModels.tmd";

inline std::string UIModelDatabaseText(const std::vector<UIModelEntry>& entries) {
  auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  std::string out = "3507\n~IncludedFiles\n{\n\t" + quoted(kUIModelDictionaryPath) + "\n}\n~FileDictionary\n{\n";
  const std::string common = "\t\t\"Name\"\n\t\t\"ModelFilename\"\n\t\t\"ModelDirectory\"\n\t\t\"Position\"\n";
  std::vector<std::string> types = {"Model", "AnimatingModel", "EffectsModel"};
  for (const UIModelEntry& e : entries) {
    bool listed = false;
    for (const std::string& type : types) listed = listed || type == e.type;
    if (!listed) types.push_back(e.type);
  }
  for (const std::string& type : types) {
    out += "\t~" + type + "\n\t{\n" + common;
    if (type == "AnimatingModel") out += "\t\t\"SourceSetFilename\"\n\t\t\"SourceSetDirectory\"\n\t\t\"AnimName\"\n";
    out += "\t}\n";
  }
  out += "}\n~Instances\n{\n";
  int id = 1;
  for (const UIModelEntry& e : entries) {
    out += "\t~" + e.type + "\n\t{\n\t\tObjectId: " + std::to_string(id++) + "\n";
    out += "\t\tNotDefault " + quoted(e.name) + "\n\t\tNotDefault " + quoted(e.file) + "\n\t\tNotDefault " +
           quoted(e.directory) + "\n";
    out += "\t\tNotDefault " + std::to_string(e.position[0]) + " " + std::to_string(e.position[1]) + " " +
           std::to_string(e.position[2]) + "\n";
    if (e.type == "AnimatingModel") {
      out += "\t\tDefault\n\t\tDefault\n";
      out += e.animName.empty() ? std::string("\t\tDefault\n") : "\t\tNotDefault " + quoted(e.animName) + "\n";
    }
    out += "\t}\n";
  }
  out += "}\n";
  return out;
}

}  // namespace ts
