// A text database ("NAME.tdb") written from objects given as (type, [(key, value)]): one file-dictionary entry
// per type holding the union of the keys its objects use, in first-use order, and each object's values by
// those keys ("Default" where it has none). Header-only.
#pragma once
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ts {

struct DatabaseObject {
  std::string type;
  std::vector<std::pair<std::string, std::string>> fields;
};

inline std::string DatabaseText(const std::vector<std::string>& includes, const std::vector<DatabaseObject>& objects) {
  std::string text = "3507\n~IncludedFiles\n{\n";
  for (const std::string& include : includes) text += "\t\"" + include + "\"\n";
  text += "}\n~FileDictionary\n{\n";
  std::vector<std::pair<std::string, std::vector<std::string>>> types;
  for (const DatabaseObject& o : objects) {
    auto it = std::find_if(types.begin(), types.end(), [&](const auto& t) { return t.first == o.type; });
    if (it == types.end()) it = types.insert(types.end(), {o.type, {}});
    for (const auto& f : o.fields)
      if (std::find(it->second.begin(), it->second.end(), f.first) == it->second.end()) it->second.push_back(f.first);
  }
  for (const auto& t : types) {
    text += "\t~" + t.first + "\n\t{\n";
    for (const std::string& key : t.second) text += "\t\t\"" + key + "\"\n";
    text += "\t}\n";
  }
  text += "}\n~Instances\n{\n";
  int id = 1;
  for (const DatabaseObject& o : objects) {
    const auto& keys = std::find_if(types.begin(), types.end(), [&](const auto& t) { return t.first == o.type; })->second;
    text += "\t~" + o.type + "\n\t{\n\t\tObjectId:       " + std::to_string(id++) + "\n";
    for (const std::string& key : keys) {
      const auto f = std::find_if(o.fields.begin(), o.fields.end(), [&](const auto& p) { return p.first == key; });
      text += f == o.fields.end() ? "\t\tDefault\n" : "\t\tNotDefault " + f->second + "\n";
    }
    text += "\t}\n";
  }
  text += "}\n";
  return text;
}

}  // namespace ts
