// Writes the generated seeds of the fuzz targets' corpora (binary serialiser files and zip archives, and
// the text form of the same serialiser content) into the folder given, one sub-folder per target.
#include "tests/support/TS_CollisionData.h"
#include "tests/support/TS_DataFixture.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_ZipWriter.h"
#include "tools/TL_SceneDescription.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

void fzMakeSeeds_Write(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A peripheral configuration file as the fuzz target takes it: a first byte choosing the form ('1' binary,
// '0' text), then a configuration for another platform, which is skipped, and two of this console's.
std::string fzMakeSeeds_PeripheralConfig(bool binary) {
  ts::SerialiserWriter w(binary);
  struct Config {
    std::string type, instance;
    std::vector<std::pair<std::string, std::string>> buttons, axes;
  };
  const Config configs[] = {
      {"PeripheralConfigPC", "Keyboard", {{"Cross", "7"}}, {}},
      {"PeripheralConfigPlaystation2",
       "Dual Shock 2(R)",
       {{"Cross", "0x80"}, {"Start", "START"}},
       {{"Pressure Cross", "CROSS"}, {"AnalogL X", "LEFTX"}}},
      {"PeripheralConfigPlaystation2", "Joystick", {{"Trigger", "64"}}, {{"Left X", "256"}}},
  };
  for (const Config& c : configs) {
    w.BeginBlock(c.type, &c.instance);
    for (const auto* list : {&c.buttons, &c.axes}) {
      w.Text("\t").Int(static_cast<int>(list->size()));
      w.Text(" // ").Text(list == &c.buttons ? "Number of button mappings" : "Number of axis mappings").NewLine();
      for (const auto& entry : *list) {
        w.Text("\t").String(entry.first);
        const bool number = entry.second[0] >= '0' && entry.second[0] <= '9';
        if (binary)
          w.UInt(number ? static_cast<unsigned>(std::stoul(entry.second, nullptr, 0)) : 0x10u);
        else
          w.Word(entry.second);
        w.NewLine();
      }
    }
    w.EndBlock();
  }
  return (binary ? "1" : "0") + w.Bytes();
}

std::string fzMakeSeeds_Scene(bool binary) {
  const std::string instance = "lamp";
  const unsigned char raw[40] = {1, 2, 3, 0xFE, 0x80, 0x7F};
  ts::SerialiserWriter w(binary);
  w.Comment("a scene");
  w.BeginBlock("Scene", &instance);
  w.Label("Version").Int(3).NewLine();
  w.Label("Count").UInt(7).NewLine();
  w.Label("Scale").Float(0.5f).NewLine();
  w.Label("Visible").Bool(true).NewLine();
  w.Label("Name").String("a \"quoted\"\tname").NewLine();
  w.Label("Kind").Word("Mesh").NewLine();
  w.Label("Big").Long(-9).Short(12).NewLine();
  w.BeginBlock("Child").Label("Raw").BinaryData(raw, 40).Label("After").Int(1).NewLine().EndBlock();
  w.BeginBlock("Unknown", &instance).BeginBlock("Deeper").Label("X").Double(2.25).NewLine().EndBlock().EndBlock();
  w.EndBlock();
  w.BeginBlock("Second").EndBlock();
  return w.Bytes();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path root = argv[1];

  fzMakeSeeds_Write(root / "FZ_SerialiserBinary", "scene.bin", fzMakeSeeds_Scene(true));
  fzMakeSeeds_Write(root / "FZ_SerialiserText", "scene.txt", fzMakeSeeds_Scene(false));
  ts::SerialiserWriter empty(true);
  empty.BeginBlock("Empty").EndBlock();
  fzMakeSeeds_Write(root / "FZ_SerialiserBinary", "empty.bin", empty.Bytes());

  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  ts::ZipWriter mixed;
  mixed.Add("textures/Wall.tga", std::string(300, 'w'), ts::ZipWriter::kStored);
  mixed.Add("levels/one.txt", text, ts::ZipWriter::kDeflated);
  mixed.Add("levels/", "");
  mixed.Add("a", "x", ts::ZipWriter::kDeflated).Add("a/b", "", ts::ZipWriter::kStored);
  fzMakeSeeds_Write(root / "FZ_ZipArchive", "mixed.zip", mixed.Build());
  ts::ZipWriter nothing;
  fzMakeSeeds_Write(root / "FZ_ZipArchive", "empty.zip", nothing.Build());
  ts::ZipWriter damaged;
  damaged.Add(ts::ZipWriter::Member{"crc.txt", text, ts::ZipWriter::kDeflated, 1u, {}, {}});
  fzMakeSeeds_Write(root / "FZ_ZipArchive", "damaged.zip", damaged.Build());

  fzMakeSeeds_Write(root / "FZ_DatabaseBinary", "creature.bdb", ts::CreatureDatabase(true));
  fzMakeSeeds_Write(root / "FZ_DictionaryBinary", "creature.bmd", ts::CreatureDictionary(true));
  fzMakeSeeds_Write(root / "FZ_PeripheralConfig", "configs.bin", fzMakeSeeds_PeripheralConfig(true));
  fzMakeSeeds_Write(root / "FZ_PeripheralConfig", "configs.txt", fzMakeSeeds_PeripheralConfig(false));

  // Collision models as collision nodes store them and the bodies' data: the first byte chooses the form
  // (low bit: binary) and, for bodies, the class (next two bits).
  for (bool binary : {false, true}) {
    const std::string form = binary ? "1" : "0";
    const std::string suffix = binary ? ".bin" : ".txt";
    ts::CollModelData box;
    box.centre[0] = 1.0f;
    box.radius = 2.0f;
    box.radii[1] = 0.5f;
    fzMakeSeeds_Write(root / "FZ_CollModel", "box" + suffix, form + ts::CollModelFile(binary, 2, box));
    fzMakeSeeds_Write(root / "FZ_CollModel", "aligned" + suffix, form + ts::CollModelFile(binary, 4, box));
    ts::CollModelData sphere;
    sphere.hasRadii = false;
    sphere.radius = 0.75f;
    fzMakeSeeds_Write(root / "FZ_CollModel", "sphere" + suffix, form + ts::CollModelFile(binary, 0, sphere));
    box.version = 2;
    fzMakeSeeds_Write(root / "FZ_CollModel", "skipped" + suffix, form + ts::CollModelFile(binary, 2, box));
    ts::BodyData data;
    data.mass = 3.0f;
    data.velocity[2] = -2.0f;
    data.centreOfMassOffset[0] = 0.5f;
    data.angularMomentum[1] = 1.0f;
    for (ts::BodyKind kind : {ts::kParticle, ts::kDynamicBody, ts::kFullBody}) {
      const std::string choice(1, static_cast<char>('0' + (kind << 1) + (binary ? 1 : 0)));
      fzMakeSeeds_Write(root / "FZ_PhysicsBody", "body" + std::to_string(kind) + suffix,
                        choice + ts::BodyFile(binary, kind, data));
    }
  }

  // Scene stream files: the sample disc's scene and a deep chain of plain nodes.
  std::ifstream sampleIn(ROBOTS_SAMPLE_SCENE, std::ios::binary);
  const std::string sample((std::istreambuf_iterator<char>(sampleIn)), std::istreambuf_iterator<char>());
  std::string chain = "Scene Chain - 0 0 0 0 1\n";
  for (int i = 0; i < 12; ++i) {
    chain += "SceneNode N" + std::to_string(i) + " " + (i ? "N" + std::to_string(i - 1) : std::string("Chain")) +
             " 1 0 0 15 1.5 box 0.5\n";
  }
  for (const auto& [name, description] : {std::pair<std::string, std::string>{"sample", sample}, {"chain", chain}}) {
    std::string error;
    const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(description, error);
    fzMakeSeeds_Write(root / "FZ_SceneText", name + ".gtxt", tl::SceneWriter(nodes, false).Write());
    fzMakeSeeds_Write(root / "FZ_SceneBinary", name + ".gbin", tl::SceneWriter(nodes, true).Write());
  }
  return 0;
}
