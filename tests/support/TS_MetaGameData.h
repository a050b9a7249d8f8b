// The meta game's static data for the tests: the sample disc's "MetaGame.tmd" and "MetaGame.tdb" as data/
// has them, and small text databases over that dictionary written from a list of objects. Header-only.
#pragma once
#include "tests/support/TS_SampleDataFile.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ts {

// The sample's dictionary and database in a data root (anything with Write(name, content)).
template <typename Root>
void WriteSampleMetaGame(const Root& root) {
  root.Write("MetaGame.tmd", SampleDataFile("MetaGame.tmd"));
  root.Write("MetaGame.tdb", SampleDataFile("MetaGame.tdb"));
}

// One object of a text database: its type, id and the fields it sets (label, value as the text form
// writes it).
struct MetaGameObject {
  std::string type;
  int id = 0;
  std::vector<std::pair<std::string, std::string>> fields;
};

// A text database over the sample dictionary (and the further dictionaries named): each type's file
// dictionary lists the labels its objects set, in the order first met; a type given a base in `bases`
// stores its base's labels only. Objects that do not set a label of their type write it as default.
inline std::string MetaGameDatabase(const std::vector<MetaGameObject>& objects,
                                    const std::vector<std::string>& dictionaries = {"MetaGame.tmd"},
                                    const std::map<std::string, std::string>& bases = {}) {
  std::vector<std::string> types;
  std::map<std::string, std::vector<std::string>> labels;
  const auto storedType = [&](const std::string& type) {
    auto base = bases.find(type);
    return base == bases.end() ? type : base->second;
  };
  for (const auto& [type, base] : bases) {
    if (labels.emplace(base, std::vector<std::string>()).second) types.push_back(base);
  }
  for (const MetaGameObject& object : objects) {
    const std::string type = storedType(object.type);
    if (labels.emplace(type, std::vector<std::string>()).second) types.push_back(type);
    std::vector<std::string>& list = labels[type];
    for (const auto& field : object.fields) {
      bool known = false;
      for (const std::string& label : list) known = known || label == field.first;
      if (!known) list.push_back(field.first);
    }
  }
  std::string out = "3507\n~IncludedFiles\n{\n";
  for (const std::string& name : dictionaries) out += "\t\"" + name + "\"\n";
  out += "}\n~FileDictionary\n{\n";
  for (const std::string& type : types) {
    out += "\t~" + type + "\n\t{\n";
    for (const std::string& label : labels[type]) out += "\t\t\"" + label + "\"\n";
    out += "\t}\n";
  }
  for (const auto& [type, base] : bases) out += "\t~" + type + "\n\t{\n\t\t\":" + base + "\"\n\t}\n";
  out += "}\n~Instances\n{\n";
  for (const MetaGameObject& object : objects) {
    out += "\t~" + object.type + "\n\t{\n\t\tObjectId:       " + std::to_string(object.id) + "\n";
    for (const std::string& label : labels[storedType(object.type)]) {
      std::string value;
      for (const auto& field : object.fields)
        if (field.first == label) value = field.second;
      out += value.empty() ? "\t\tDefault\n" : "\t\tNotDefault " + value + "\n";
    }
    out += "\t}\n";
  }
  out += "}\n";
  return out;
}

}  // namespace ts
