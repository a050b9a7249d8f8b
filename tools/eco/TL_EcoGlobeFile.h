// The test globe, written as the globe's reader takes it: 20 triangles of two types (an icosahedron on the unit
// sphere, the first ten of type 0, the other ten of type 1, each wound so that e2 x e1 points out of the
// planet), and two tiles whose building meshes (each vertex a building) come from scene description lines, in
// the binary or the text form; its settings database "/ecoGlobeConfig.tdb" (types 0 to 2 enabled, with day and
// night textures below "BuildingTextures/"). Header-only: the disc's tool, the tests and the fuzz seeds write it.
#pragma once
#include "files/PK_SerialiserFormat.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tools/TL_SceneDescription.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tl {

struct EcoGlobeFile {
  std::vector<std::uint16_t> indices;
  std::vector<std::array<float, 3>> positions;
  std::vector<std::uint8_t> trianglesPerType;
  // Per tile, per building type: a scene description "Mesh" line, or empty for none.
  std::vector<std::array<std::string, 8>> patches;
};

// The icosahedron: 12 corners, 20 faces.
inline EcoGlobeFile TestGlobe() {
  EcoGlobeFile globe;
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  const float corners[12][3] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (const auto& c : corners) {
    const float length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    globe.positions.push_back({c[0] / length, c[1] / length, c[2] / length});
  }
  // Counter-clockwise from outside; each is written p0, p2, p1 so that (p2 - p0) x (p1 - p0) points out.
  const std::uint16_t faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                      {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                      {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                      {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (const auto& f : faces) {
    globe.indices.push_back(f[0]);
    globe.indices.push_back(f[2]);
    globe.indices.push_back(f[1]);
  }
  globe.trianglesPerType = {10, 10};
  // The tiles' buildings: grids of building places in the triangle's plane, a type per grid.
  std::array<std::string, 8> first{};
  first[0] = "Mesh Buildings0 - 600 400 0 0 1 grid 2 2 200";
  first[1] = "Mesh Buildings1 - 900 700 0 0 1 grid 1 1 150";
  first[2] = "Mesh Buildings2 - 1200 300 0 0 1 grid 1 1 100";
  std::array<std::string, 8> second{};
  second[0] = "Mesh Buildings0 - 700 500 0 0 1 grid 1 2 250";
  second[2] = "Mesh Buildings2 - 1000 600 0 0 1 grid 2 1 120";
  globe.patches = {first, second};
  return globe;
}

// The globe file in either form.
inline std::string WriteEcoGlobe(const EcoGlobeFile& globe, bool binary) {
  ts::SerialiserWriter w(binary);
  w.BeginBlock("ecoGlobe");
  w.Text("Version\t").Int(1).NewLine();
  w.BeginBlock("ecoGlobe_TriangleSet");
  w.BeginBlock("IndexArray");
  w.Label("IndexCount:").Int(static_cast<std::int32_t>(globe.indices.size())).NewLine();
  for (std::size_t i = 0; i < globe.indices.size(); ++i) {
    if (i % 3 == 0) w.Indent();
    w.UShort(globe.indices[i]);
    if (i % 3 == 2) w.NewLine();
  }
  w.EndBlock();
  w.BeginBlock("PositionArray");
  w.Label("PositionCount:").Int(static_cast<std::int32_t>(globe.positions.size())).NewLine();
  for (const auto& p : globe.positions) w.Indent().Float(p[0]).Float(p[1]).Float(p[2]).NewLine();
  w.EndBlock();
  w.BeginBlock("TriangleTypeArray");
  w.Label("TypeCount:").Int(static_cast<std::int32_t>(globe.trianglesPerType.size())).NewLine();
  w.Indent();
  for (std::uint8_t count : globe.trianglesPerType) w.Char(static_cast<std::int8_t>(count));
  w.NewLine();
  w.EndBlock();
  w.EndBlock();
  w.BeginBlock("ecoGlobePatchArray");
  for (const auto& patch : globe.patches) {
    w.BeginBlock("ecoGlobePatch");
    for (const std::string& line : patch) {
      w.Label("MeshSurfaceExists:").Bool(!line.empty()).NewLine();
      if (line.empty()) continue;
      std::string error;
      const std::vector<SceneDescriptionNode> nodes = ParseSceneDescription(line, error);
      const std::string mesh = SceneWriter(nodes, binary).Write();
      w.Embedded(mesh);
    }
    w.EndBlock();
  }
  w.EndBlock();
  w.EndBlock();
  return w.Bytes();
}

// The settings database over its own dictionary ("ecoGlobeConfig.tmd").
inline std::string EcoGlobeConfigDictionary() {
  return "3523\n~IncludedFiles\n{\n}\n~Dictionary\n{\n"
         "\t~GlobalSettings\n\t{\n"
         "\t\tColor \"False\" \"Building Base Color\" 1 1 1 1 \"\"\n"
         "\t\tFloat \"False\" \"Far LOD Distance\" 5000 \"\"\n"
         "\t\tFloat \"False\" \"Near LOD Distance\" 2500 \"\"\n"
         "\t\tFloat \"False\" \"Planet Radius\" 3000 \"\"\n\t}\n"
         "\t~BuildingTypeSettings\n\t{\n"
         "\t\tInteger \"False\" \"Building Type ID\" 0 \"\"\n"
         "\t\tBool \"False\" \"Enabled\" false \"\"\n"
         "\t\tInteger \"False\" \"Building Count\" 0 \"\"\n"
         "\t\tColor \"False\" \"Color Min\" 1 1 1 1 \"\"\n"
         "\t\tColor \"False\" \"Color Max\" 1 1 1 1 \"\"\n"
         "\t\tPoint \"False\" \"Size Min\" 0 0 0 \"\"\n"
         "\t\tPoint \"False\" \"Size Max\" 0 0 0 \"\"\n"
         "\t\tString \"False\" \"Texture Day Left Side\" \"UnspecifiedTexture\" \"\"\n"
         "\t\tString \"False\" \"Texture Day Right Side\" \"UnspecifiedTexture\" \"\"\n"
         "\t\tString \"False\" \"Texture Day Top\" \"UnspecifiedTexture\" \"\"\n"
         "\t\tString \"False\" \"Texture Night Left Side\" \"UnspecifiedTexture\" \"\"\n"
         "\t\tString \"False\" \"Texture Night Right Side\" \"UnspecifiedTexture\" \"\"\n"
         "\t\tString \"False\" \"Texture Night Top\" \"UnspecifiedTexture\" \"\"\n"
         "\t\tFloat \"False\" \"Texture Width Left Side\" 1 \"\"\n"
         "\t\tFloat \"False\" \"Texture Width Right Side\" 1 \"\"\n"
         "\t\tFloat \"False\" \"Texture Height\" 1 \"\"\n\t}\n}\n";
}

// One building type's object: enabled, with day and night textures of its own and the given widths.
inline std::string EcoGlobeBuildingType(int objectId, int type, int count, float widthLeft, float height) {
  const std::string t = std::to_string(type);
  std::string o = "\t~BuildingTypeSettings\n\t{\n\t\tObjectId: " + std::to_string(objectId) + "\n";
  o += "\t\tNotDefault " + t + "\n\t\tNotDefault true\n\t\tNotDefault " + std::to_string(count) + "\n";
  o += "\t\tDefault\n\t\tDefault\n\t\tDefault\n\t\tDefault\n";
  for (const char* side : {"DayLeft", "DayRight", "DayTop", "NightLeft", "NightRight", "NightTop"})
    o += "\t\tNotDefault \"" + std::string(side) + t + "\"\n";
  o += "\t\tNotDefault " + std::to_string(widthLeft) + "\n\t\tDefault\n\t\tNotDefault " + std::to_string(height) +
       "\n\t}\n";
  return o;
}

inline std::string EcoGlobeConfig() {
  std::string text =
      "3507\n~IncludedFiles\n{\n\t\"ecoGlobeConfig.tmd\"\n}\n~FileDictionary\n{\n"
      "\t~GlobalSettings\n\t{\n\t\t\"Building Base Color\"\n\t\t\"Far LOD Distance\"\n\t\t\"Near LOD Distance\"\n"
      "\t\t\"Planet Radius\"\n\t}\n"
      "\t~BuildingTypeSettings\n\t{\n\t\t\"Building Type ID\"\n\t\t\"Enabled\"\n\t\t\"Building Count\"\n"
      "\t\t\"Color Min\"\n\t\t\"Color Max\"\n\t\t\"Size Min\"\n\t\t\"Size Max\"\n\t\t\"Texture Day Left Side\"\n"
      "\t\t\"Texture Day Right Side\"\n\t\t\"Texture Day Top\"\n\t\t\"Texture Night Left Side\"\n"
      "\t\t\"Texture Night Right Side\"\n\t\t\"Texture Night Top\"\n\t\t\"Texture Width Left Side\"\n"
      "\t\t\"Texture Width Right Side\"\n\t\t\"Texture Height\"\n\t}\n}\n~Instances\n{\n"
      "\t~GlobalSettings\n\t{\n\t\tObjectId: 1\n\t\tDefault\n\t\tNotDefault 6000\n\t\tNotDefault 3000\n"
      "\t\tNotDefault 3000\n\t}\n";
  text += EcoGlobeBuildingType(2, 0, 4, 2.0f, 4.0f);
  text += EcoGlobeBuildingType(3, 1, 5, 1.0f, 1.0f);
  text += EcoGlobeBuildingType(4, 2, 1, 0.5f, 2.0f);
  return text + "}\n";
}

}  // namespace tl
