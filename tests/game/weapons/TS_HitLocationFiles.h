// Hit-location files for the weapons tests: one object per volume in the disc's text form, and the disc's own
// data files read from data/. Header-only.
#pragma once
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tsHitLocation {

inline std::string ReadDataFile(const std::string& name) {
  std::ifstream in(std::string(ROBOTS_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One object of a hit-location file, its fields in the text form ("" leaves the field at its default).
struct Volume {
  std::string name;
  std::string model = "Sphere";
  std::string node = "Actor";
  std::string centre = "0 0 0";
  std::string radii = "0.5 0 0";
  std::string material = "";
};

inline std::string HitLocationFile(const std::vector<Volume>& volumes) {
  std::string text =
      "3507\n~IncludedFiles\n{\n\t\"hitlocation.tmd\"\n}\n~FileDictionary\n{\n\t~HitLocation\n\t{\n"
      "\t\t\"Name\"\n\t\t\"Centre\"\n\t\t\"Radii\"\n\t\t\"ModelType\"\n\t\t\"AttachNodeName\"\n\t\t\"MaterialType\"\n"
      "\t}\n}\n~Instances\n{\n";
  int id = 1;
  for (const Volume& v : volumes) {
    text += "\t~HitLocation\n\t{\n\t\tObjectId: " + std::to_string(id++) + "\n";
    text += "\t\tNotDefault \"" + v.name + "\"\n";
    text += "\t\tNotDefault " + v.centre + "\n";
    text += "\t\tNotDefault " + v.radii + "\n";
    text += "\t\tNotDefault \"" + v.model + "\"\n";
    text += "\t\tNotDefault \"" + v.node + "\"\n";
    text += v.material.empty() ? "\t\tDefault\n" : "\t\tNotDefault \"" + v.material + "\"\n";
    text += "\t}\n";
  }
  return text + "}\n";
}

}  // namespace tsHitLocation
