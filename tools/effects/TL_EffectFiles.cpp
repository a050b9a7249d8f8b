/*
 * Turns effect files from text into binary by reading them with the game's own serialising classes
 * and writing the result out again. For a data-driven effect the actual parameter list is read
 * first, then the whole effect, which is written once as text to compare its named items with the
 * source and only then as binary. A world-placed file is instead copied value by value from a text
 * serialiser to a binary one. The effect conversion leans on process-wide state (the effect
 * system's instance, the model loader, the texture archive), so the effect system must be running
 * before it is called.
 */
#include "tools/effects/TL_EffectFiles.h"

#include "files/PK_Serialiser.h"
#include "files/PK_TextMemoryInputStream.h"
#include "game/effects/datadriven/GM_DDEFileFX.h"
#include "game/effects/datadriven/GM_DDE_MeshList.h"
#include "game/effects/worldplaced/GM_DDEFileWPE_SubNode.h"
#include "graphics/scene/GX_SceneNode.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponentType.h"
#include "game/effects/datadriven/GM_DataDrivenEffectConfig.h"
#include "game/effects/datadriven/GM_DataDrivenEffectSystem.h"
#include "game/effects/parameters/GM_ParameterBehavior.h"
#include "game/effects/parameters/GM_ParameterBehaviorSystem.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_MicroManager.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <utility>
#include <vector>

namespace tlEffectFiles {

ParticlePipelines::ParticlePipelines() {
  // A manager that already runs is used as it is; a non-null m_micro therefore marks the one made
  // here, which the destructor has to take down.
  if (vu1MicroManager == nullptr) {
    m_micro = std::make_unique<gxMicroManager>();
    vu1MicroManager = m_micro.get();
  }
  gmParticlePipelineManager::StartupParticlePipelines();
  gmParticlePipelineManager::Startup();
}

ParticlePipelines::~ParticlePipelines() {
  // Reverse order of the constructor: the manager, then the pipelines, and the micro manager last,
  // since it was there before either of them started.
  gmParticlePipelineManager::Shutdown();
  gmParticlePipelineManager::ShutdownParticlePipelines();
  if (m_micro != nullptr) {
    // The global is cleared before the object is freed, so it never points at a dead manager.
    vu1MicroManager = nullptr;
    m_micro.reset();
  }
}

namespace {

// One named item of a text form: its label (a type, a parameter, a mapping or a named constant) and value.
using Item = std::pair<std::string, std::string>;

// The items of those labels in a text form, in order.
std::vector<Item> NamedItems(const std::string& text) {
  // Matches a label at the start of a line, after blanks, followed by a quoted value. An escaped
  // quote does not end the value, and escapes stay as written, so both sides of the comparison
  // must come from text forms.
  static const std::regex line(
      R"(^[ \t]*(TypeName|ParameterName|ActualParameterName|TextureConstant|ModelConstant|MeshConstant)[ \t]+"((?:[^"\\]|\\.)*)\")");
  std::vector<Item> items;
  std::istringstream in(text);
  std::string row;
  std::smatch match;
  while (std::getline(in, row))
    if (std::regex_search(row, match, line)) items.emplace_back(match[1].str(), match[2].str());
  return items;
}

// Tells a name that exists nowhere from one that is registered but stands in the wrong place; Lost
// uses the answer to choose its message. Components are looked up first, then the five kinds of
// behaviour.
bool RegisteredAnywhere(const std::string& name) {
  const qorString key(name.c_str());
  if (gmDataDrivenEffectSystem* system = gmDataDrivenEffectSystem::GetInstance())
    if (system->GetComponentType(key) != nullptr) return true;
  gmParameterBehaviorSystem* behaviors = gmParameterBehaviorSystem::GetInstance();
  if (behaviors == nullptr) return false;
  const char* c = name.c_str();
  return behaviors->GetIntBehaviorType(c) != nullptr || behaviors->GetFloatBehaviorType(c) != nullptr ||
         behaviors->GetVector2DBehaviorType(c) != nullptr || behaviors->GetVector3DBehaviorType(c) != nullptr ||
         behaviors->GetVector4DBehaviorType(c) != nullptr;
}

// What the reader dropped: the first item of the source that the effect, written again, no longer holds.
std::string Lost(const std::vector<Item>& source, const std::vector<Item>& written) {
  // Counts each label and value pair, because the same item may occur several times. If the source
  // names a texture twice and the written text once, the first match uses up the count and the
  // second is reported. Order is not compared, and items found only in the written text are
  // ignored.
  std::map<Item, int> left;
  for (const Item& item : written) ++left[item];
  for (const Item& item : source) {
    // An item that was never written gets a fresh count of 0 here and so falls through to the
    // messages.
    int& count = left[item];
    if (count > 0) {
      --count;
      continue;
    }
    const std::string quoted = "\"" + item.second + "\"";
    if (item.first == "TypeName")
      return RegisteredAnywhere(item.second)
                 ? "the type " + quoted + " does not drive the parameter it stands in (a behaviour of another kind?)"
                 : "unknown component or behaviour type " + quoted;
    if (item.first == "ParameterName") return "no component or behaviour there has the parameter " + quoted;
    if (item.first == "ActualParameterName")
      return "the actual parameter " + quoted + " is not in the effect's parameter list with that type";
    return "the " + item.first + " " + quoted + " is not kept: the converter finds no such thing";
  }
  return {};
}

// Read from a source that leaves parameters out, a receiver counts as changed, and writing a changed
// configuration stamps it with the clock: the binary form keeps the source's stamps instead.
void ClearChanged(gmParameterReceiver* receiver) {
  // Clears the receiver itself, then descends into the behaviours that drive its parameters, as
  // those are receivers with flags of their own.
  receiver->SetChanged(false);
  for (int i = 0; i < receiver->GetFormalCount(); ++i) {
    const gmParameterMetaType& record = receiver->GetRecord(i);
    if (record.kind != MetaType_Behaviors) continue;
    // The mapping field serves as the number of behaviours for this kind of record; the second
    // bound keeps the index inside the array whatever that number is, and empty slots are skipped.
    for (int b = 0; b < record.mapping && b < c_maxBehaviorsPerParameter; ++b)
      if (record.behaviors[b] != nullptr) ClearChanged(record.behaviors[b]);
  }
}

// The actual parameter list the text form states, as names kept here and the list over them.
struct ActualList {
  // Owns the characters that the entries point to, so it must outlive them and must not change
  // once they are built.
  std::vector<std::string> names;
  // Ends with an entry of type ParameterType_None and a null name.
  std::vector<gmParameterDescription> entries;
};

// Reads no further than the effect's start, on a stream of its own; the caller opens another for
// the full read. The list must arrive empty, as names and parameters are matched by index.
bool ReadActualList(const std::string& text, ActualList& list, std::string& error) {
  pkTextMemoryInputStream stream(text.data(), static_cast<int>(text.size()), false);
  pkSerialiser s(stream);
  gmDDEFileFX file(s);
  gmDDEFileFX_FileStart start;
  file.SerialiseFileStart(&start);
  if (!s.Good()) {
    error = "the effect's start (version, parameters, configuration count) does not read";
    return false;
  }
  if (start.parameters != nullptr) {
    for (const gmDDEFileFX_Parameter* parameter : *start.parameters) {
      // ParameterType_None is refused along with values out of range, because an entry of that
      // type would end the list early.
      if (parameter->type <= ParameterType_None || parameter->type > ParameterType_Mesh) {
        error = "the parameter \"" + std::string(parameter->name.c_str()) + "\" has no parameter type (" +
                std::to_string(parameter->type) + ")";
        return false;
      }
      list.names.emplace_back(parameter->name.c_str());
    }
  }
  // A second pass, after all names are in place: growing the vector of strings could move their
  // characters and leave earlier c_str() pointers dangling.
  for (std::size_t i = 0; i < list.names.size(); ++i)
    list.entries.push_back({static_cast<gmParameterType>((*start.parameters)[i]->type), list.names[i].c_str(), nullptr});
  list.entries.push_back({ParameterType_None, nullptr, nullptr});
  return true;
}

// A mesh the converter keeps by its name: the meshes belong to the level an effect is placed in.
class NamedMesh : public gmDDE_MeshProxy {
 public:
  explicit NamedMesh(std::string name) : m_name(std::move(name)) {}
  const char* GetName() const override { return m_name.c_str(); }

 private:
  std::string m_name;
};

// The models the converter keeps by name, for one conversion.
std::map<std::string, std::unique_ptr<gxSceneNode>>& NamedModels() {
  // Owns the nodes that NamedModel hands out as plain pointers; they stay valid until KeptModels
  // clears the map.
  static std::map<std::string, std::unique_ptr<gxSceneNode>> models;
  return models;
}

gxSceneNode* NamedModel(const char* name) {
  // The lookup inserts an empty slot for a new name, so asking twice for one name gives the same
  // node.
  std::unique_ptr<gxSceneNode>& model = NamedModels()[name];
  if (model == nullptr) {
    model = std::make_unique<gxSceneNode>();
    model->SetName(name);
  }
  return model.get();
}

// Sets the model loader for the conversion and puts the caller's back afterwards.
class KeptModels {
 public:
  KeptModels() : m_previous(g_gmModelConstantLoader) { g_gmModelConstantLoader = NamedModel; }
  ~KeptModels() {
    g_gmModelConstantLoader = m_previous;
    NamedModels().clear();
  }
  KeptModels(const KeptModels&) = delete;
  KeptModels& operator=(const KeptModels&) = delete;

 private:
  gxSceneNode* (*m_previous)(const char*);
};

}  // namespace

bool ConvertTextToBinary(const std::string& text, std::string& binary, std::string& error) {
  if (gmDataDrivenEffectSystem::GetInstance() == nullptr) {
    error = "the effect system is not running";
    return false;
  }
  ActualList actual;
  if (!ReadActualList(text, actual, error)) return false;
  // Texture constants are kept by name through the texture archive: one for the conversion when none runs.
  std::unique_ptr<gmTextureArchive> textures(gmTextureArchive::GetInstance() == nullptr ? new gmTextureArchive : nullptr);
  // Model and mesh constants are kept by name.
  const KeptModels models;
  auto meshes = std::make_unique<gmDDE_MeshList>();
  // Meshes are collected from the text beforehand, each name once, so that the read finds every
  // mesh constant by name.
  for (const Item& item : NamedItems(text))
    if (item.first == "MeshConstant" && meshes->Find(item.second.c_str()) == nullptr)
      meshes->Add(std::make_unique<NamedMesh>(item.second));
  // Declared after the parameter list, the texture archive and the model loader, so it is
  // destroyed before them. Moving it above them would leave it alive after the model nodes it may
  // refer to are gone.
  gmDataDrivenEffect effect("<converted>", actual.entries.data(), false);
  // The list has to be set before the read below; release() means this function no longer frees
  // it.
  effect.SetSubSurfacesList(meshes.release());
  pkTextMemoryInputStream stream(text.data(), static_cast<int>(text.size()), false);
  pkSerialiser in(stream);
  effect.Serialise(in, true);
  if (!in.Good()) {
    error = "the effect does not read";
    return false;
  }
  // A text can read without error and still hold no configuration, which is refused as well.
  if (effect.GetConfigList().empty()) {
    error = "the effect holds no configuration";
    return false;
  }
  // Must come before both writes, since writing a configuration that counts as changed replaces
  // its stamps.
  for (gmDataDrivenEffectConfig* config : effect.GetConfigList()) {
    config->SetChanged(false);
    for (gmDataDrivenEffectComponent* component : config->GetComponents()) ClearChanged(component);
  }
  // A trial write as text. The reader can drop unknown names while the stream stays good, so the
  // comparison with the source is what finds them.
  tsWritingSerialiser again(false);
  effect.Serialise(again, true);
  const std::string lost = Lost(NamedItems(text), NamedItems(again.Bytes()));
  if (!lost.empty()) {
    error = lost;
    return false;
  }
  // Reached when nothing was lost; the output string is assigned here and stays untouched on each
  // failure above.
  tsWritingSerialiser out(true);
  effect.Serialise(out, true);
  binary = out.Bytes();
  return true;
}

bool ConvertWorldPlacedTextToBinary(const std::string& text, std::string& binary, std::string& error) {
  pkTextMemoryInputStream stream(text.data(), static_cast<int>(text.size()), false);
  pkSerialiser in(stream);
  tsWritingSerialiser out(true);
  // Both serialisers get the same label width, set before the first value passes through either.
  for (pkSerialiser* s : {&in, static_cast<pkSerialiser*>(&out)}) s->SetLabelWidth(18);
  // The layout the game's reader walks: each value read from the text is written again in binary.
  int version = 0;
  bool sync = true;
  in.TextLabel("Version").Serialise(version);
  in.TextLabel("SyncBound").Serialise(sync);
  float volume[4] = {};
  gmSerialiseFloats(in, volume, 4);
  int count = 0;
  in.TextLabel("NodeCount").Serialise(count);
  // The count is checked before it drives the loop, and nothing has been written up to here.
  if (!in.Good() || count < 0 || count > c_maxDDECount) {
    error = "the file's start (version, bound, node count) does not read";
    return false;
  }
  out.TextLabel("Version").Serialise(version);
  out.TextLabel("SyncBound").Serialise(sync);
  gmSerialiseFloats(out, volume, 4);
  out.TextLabel("NodeCount").Serialise(count);
  for (int i = 0; i < count; ++i) {
    in.BeginBlock(static_cast<const char*>(nullptr), nullptr);
    qorString name;
    in.TextLabel("Name").StringData(name);
    // Each node record holds two sub-nodes, read by their constructors in this order. They must be
    // declared and written in the same order, or their values would change places.
    gmDDEFileWPE_SubNode a(in);
    gmDDEFileWPE_SubNode b(in);
    gmDDE_LeaveBlock(in);
    // Checked once per record, after its block is left, so the message can give the record's
    // index, counted from 0.
    if (!in.Good()) {
      error = "node record " + std::to_string(i) + " does not read";
      return false;
    }
    out.BeginBlock(static_cast<const char*>(nullptr), nullptr);
    out.TextLabel("Name").StringData(name);
    a.Serialise(out);
    b.Serialise(out);
    out.EndBlock(static_cast<const char*>(nullptr));
  }
  int parameters = 0;
  in.TextLabel("ParameterCount").Serialise(parameters);
  // Parameter records are not converted: any count but 0 fails instead of being dropped silently.
  if (!in.Good() || parameters != 0) {
    error = "the parameter records do not read (the disc's files carry none)";
    return false;
  }
  out.TextLabel("ParameterCount").Serialise(parameters);
  binary = out.Bytes();
  return true;
}

std::string BinaryPathFor(const std::string& sourceName) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  std::string stem = sourceName.substr(sourceName.find_last_of('/') + 1);
  const std::size_t dot = stem.find_last_of('.');
  // Removes the last extension only: "a/Fire.big.fxt" gives "Fire.big". A name whose only dot
  // comes first, such as ".fxt", stays whole.
  if (dot != std::string::npos && dot > 0) stem.erase(dot);
  return gmDDE_EffectBinaryPathname(stem.c_str()).c_str();
}

std::string SingleComponentEffectText(const std::string& typeName) {
  gmDataDrivenEffectSystem* system = gmDataDrivenEffectSystem::GetInstance();
  // A missing effect system and an unregistered type take the same way out, the empty string.
  gmDataDrivenEffectComponentType* type = system != nullptr ? system->GetComponentType(typeName.c_str()) : nullptr;
  if (type == nullptr) return "";
  // A component made just to have its default values written out; it is freed on return.
  std::unique_ptr<gmDataDrivenEffectComponent> component(type->CreateComponent(nullptr, true));
  tsWritingSerialiser records(false);
  // Matches the column at which the values stand in the literal text below.
  records.SetLabelWidth(18);
  component->Serialise(records, nullptr, nullptr);
  // The frame around the component's records is literal, so its labels, their order and the counts
  // must agree with what the effect classes read. The stamps are fixed instead of coming from the
  // clock, which keeps the text the same from run to run.
  return "Version           5\nParameterCount    1\n{\n\tName              \"Position\"\n\tType              5\n"
         "\tDefault           ( 0 0 0 )\n}\nConfigCount       1\n{\n\tDefaultBoundingRadius 3\n"
         "\tName              \"Default\"\n\tCreatedDateTime   26 12 18 10 0 0\n"
         "\tModifiedDateTime  26 12 18 10 0 0\n\tLifeTime          1\n\tComponentCount    1\n\t{\n"
         "\t\tTypeName          \"" +
         typeName +
         "\"\n\t\tName              \"pp\"\n\t\tStartTime         0\n\t\tEndTime           1\n"
         "\t\tEnabled           true\n\t\tLooping           false\n\t\tLODNearClip       0\n"
         "\t\tLODFarClip        1000\n" +
         records.Bytes() + "\t}\n}\n";
}

}  // namespace tlEffectFiles
