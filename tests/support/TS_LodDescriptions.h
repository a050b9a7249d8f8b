// The level-of-detail description files of animation prototypes for tests, fuzz targets and benchmarks: the
// dictionary "LodDescription.tmd" and a group database written from its levels. Header-only.
#pragma once
#include <string>
#include <vector>

namespace ts {

// Ends in a slash so that a file name can be appended directly.
constexpr const char* kLodDescriptionDirectory = "Animation/LodDescriptions/";

// Declares the fields of both types with their defaults. LodGroupDatabase names the same fields,
// so a renamed field has to change in both.
inline std::string LodDescriptionDictionary() {
  return "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n"
         "\t~LODDescriptionGroup\n\t{\n"
         "\t\tString \"False\" \"Name\" \"\" \"\"\n"
         "\t\tFloat \"False\" \"StartDistance\" -1 \"\"\n"
         "\t\tFloat \"False\" \"FinishDistance\" -1 \"\"\n"
         "\t\tLinkArray \"False\" \"LODDescriptionArray\" 0 \"\"\n"
         "\t}\n\t~LODDescription\n\t{\n"
         "\t\tInteger \"False\" \"MeshSurfaceCount\" -1 \"\"\n"
         "\t\tInteger \"False\" \"StripVertexCount\" -1 \"\"\n"
         "\t\tFloat \"False\" \"MeshDetailLevel\" -1 \"\"\n"
         "\t}\n}\n";
}

// One LODDescription instance; -1 in a count is written out as a value, and only lower numbers
// select the default.
struct LodLevel {
  int surfaces;
  int vertices;
  float detail;
};

// The text database of one group; a surface or vertex count below -1 leaves the field at its default.
inline std::string LodGroupDatabase(const std::string& name, float start, float finish,
                                    const std::vector<LodLevel>& levels) {
  // The field lists here set the order in which the instances below give their values, since those
  // carry no field names.
  std::string text = "3507\n~IncludedFiles\n{\n\t\"LodDescription.tmd\"\n}\n~FileDictionary\n{\n"
                     "\t~LODDescriptionGroup\n\t{\n\t\t\"Name\"\n\t\t\"StartDistance\"\n\t\t\"FinishDistance\"\n"
                     "\t\t\"LODDescriptionArray\"\n\t}\n\t~LODDescription\n\t{\n\t\t\"MeshSurfaceCount\"\n"
                     "\t\t\"StripVertexCount\"\n\t\t\"MeshDetailLevel\"\n\t}\n}\n~Instances\n{\n";
  // The group is object 1. Its name goes in unescaped, so it must not contain a quotation mark.
  text += "\t~LODDescriptionGroup\n\t{\n\t\tObjectId: 1\n\t\tNotDefault \"" + name + "\"\n\t\tNotDefault " +
          std::to_string(start) + "\n\t\tNotDefault " + std::to_string(finish) + "\n\t\tNotDefault " +
          std::to_string(levels.size());
  // The array is its length followed by object ids. Level i has id i + 2, as 1 is the group, so
  // two levels give "2 2 3" and none gives just "0".
  for (std::size_t i = 0; i < levels.size(); ++i) text += " " + std::to_string(i + 2);
  text += "\n\t}\n";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const LodLevel& l = levels[i];
    text += "\t~LODDescription\n\t{\n\t\tObjectId: " + std::to_string(i + 2) + "\n";
    // A count of -2 writes "Default", while -1 writes "NotDefault -1".
    text += l.surfaces < -1 ? "\t\tDefault\n" : "\t\tNotDefault " + std::to_string(l.surfaces) + "\n";
    text += l.vertices < -1 ? "\t\tDefault\n" : "\t\tNotDefault " + std::to_string(l.vertices) + "\n";
    text += "\t\tNotDefault " + std::to_string(l.detail) + "\n\t}\n";
  }
  return text + "}\n";
}

}  // namespace ts
