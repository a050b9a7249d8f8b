// Any bytes as a world-placed effect file: read as the game reads it (LoadFromFile as
// "Levels/Fuzz/WPENodes/WPE_Fuzz.wpb") over a small placement subtree, then straight through Serialise with a
// formal parameter list of every constant type, as a tool reads the records it wrote. The subtree is made
// afresh for each input: the file moves its nodes and sets its bounds.
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/effects/worldplaced/GM_DDEFileWPE.h"
#include "game/effects/worldplaced/GM_DDEFileWPE_SubNode.h"
#include "graphics/scene/GX_SceneNode.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

int g_read = 0;
int g_parameters = 0;

// "WPE_Fuzz" holding "Flame" (holding "Spark") and "flame".
std::unique_ptr<gxSceneNode> Subtree() {
  auto root = std::make_unique<gxSceneNode>();
  root->SetName("WPE_Fuzz");
  const char* names[] = {"Flame", "Spark", "flame"};
  gxSceneNode* parents[] = {root.get(), nullptr, root.get()};
  for (int i = 0; i < 3; ++i) {
    auto* node = new gxSceneNode;
    node->SetName(names[i]);
    node->SetParent(parents[i] != nullptr ? parents[i] : root->GetFirstChild(), gxSceneNode::kLastChild);
    node->SetPosition(static_cast<float>(i), 1.0f, 0.0f);
  }
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> names = {"Levels/Fuzz/WPENodes/WPE_Fuzz.wpb"};
  fz::RunWithInput(names, data, size, [] {
    std::unique_ptr<gxSceneNode> root = Subtree();
    gmDDEFileWPE file("Levels/Fuzz/", root.get());
    if (file.LoadFromFile(nullptr, nullptr)) ++g_read;
  });
  fz::RunWithInput(names, data, size, [data, size] {
    std::unique_ptr<gxSceneNode> root = Subtree();
    gmDDEFileFX_Parameter formal[6] = {{"Size", ParameterType_Float, {}},  {"Count", ParameterType_Int, {}},
                                       {"Offset", ParameterType_Vector3D, {}}, {"Turn", ParameterType_Quaternion, {}},
                                       {"Scale", ParameterType_Vector2D, {}},  {"Target", ParameterType_Vector3D, {}}};
    std::vector<gmDDEFileFX_Parameter*> list;
    for (gmDDEFileFX_Parameter& p : formal) list.push_back(&p);
    gmDDEFileWPE_Parameter values[6];
    gmDDEFileWPE_SubNodeList exported(4);
    pkBinaryMemoryInputStream stream(data, static_cast<int>(size));
    pkSerialiser s(stream);
    gmDDEFileWPE tool("Levels/Fuzz/", root.get());
    tool.SetParameters(&list, values);
    tool.Serialise(s, true, &exported);
    for (const gmDDEFileWPE_Parameter& v : values) g_parameters += v.metaType == gmDDEFileWPE_Parameter::MetaType_SceneNode;
  });
  return 0;
}

extern "C" void fzReplaySummary() { std::printf("files read: %d, node parameters: %d\n", g_read, g_parameters); }
