// The game program.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationChannel.h"
#include "animation/AN_AnimationEvent.h"
#include "animation/AN_AnimationManager.h"
#include "animation/AN_AnimationSourceSet.h"
#include "animation/AN_AnimationStream.h"
#include "animation/instruments/HI_Actor.h"
#include "animation/instruments/HI_Instrument.h"
#include "animation/instruments/HI_State.h"
#include "collision/PL_CollisionDebugDrawDevice.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDatabase.h"
#include "collision/PL_CollisionSceneFormat.h"
#include "collision/PL_HeightMapResult.h"
#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "files/PK_ZipArchive.h"
#include "files/ST_StringTable.h"
#include "files/ST_StringTableString.h"
#include "foundation/input/IL_ButtonInput.h"
#include "foundation/input/IL_Peripheral.h"
#include "foundation/input/IL_Port.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_PlatformEnvironment.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "game/flow/GM_Options.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_DisplayList.h"
#include "graphics/scene/GX_InformationNode.h"
#include "graphics/scene/GX_Light.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneFogPS2.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_System.h"
#include "platform/host/HOST_Disc.h"
#include "platform/host/HOST_Display.h"
#include "platform/host/HOST_Options.h"
#include "platform/host/HOST_PadSources.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_Script.h"
#include "shell/SH_BootScreen.h"
#include "shell/SH_RenderDevice.h"
#include "shell/SH_SystemsStartup.h"
#include "sound/AU_GameSound.h"
#include "sound/game/GM_MusicManager.h"
#include "sound/game/GM_SoundSystem3.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace shMainImpl {

// Strips (0x20 with 0x2000) and the device's geometry (0x2), through the whole tree (0x1).
constexpr unsigned int kSampleMeshOptimisations = 0x20 | 0x2000 | 0x2 | 0x1;

// Until the game shell exists, the start-up ends by showing that the data road works: the string table
// comes out of the main archive through the serialiser.
void ShowStringTable() {
  static parlix::stringtable::StringTable s_strings;
  if (!s_strings.SerialiseFromFilename("Strings/English.txt")) {
    qorPlatformOutputDebugString("String table \"Strings/English.txt\" did not load\n");
    return;
  }
  parlix::stringtable::SetDefaultStringTable(s_strings);
  parlix::stringtable::StringTable_String text("KEY_PRESS_START", parlix::stringtable::GetDefaultStringTable());
  char line[256];
  std::snprintf(line, sizeof line, "String table: %d keys; KEY_PRESS_START = \"%s\"\n", s_strings.GetCount(),
                text.c_str());
  qorPlatformOutputDebugString(line);
}

// Until the game shell runs the frames, a headless run with a pad script plays the script through both
// console ports, one frame per display refresh, and reports what arrives there: a line for each controller
// plugged in or out and for each button pressed or released, with its frame.
void PlayPadScript(const char* path) {
  const platform::pad::Script& script = platform::pad::Script::Install(path);
  ilPort* ports[platform::pad::kPortCount] = {ilPort::Open(0, ilPeripheralType_DualShock2),
                                              ilPort::Open(1, ilPeripheralType_DualShock2)};
  ilPeripheral* attached[platform::pad::kPortCount] = {};
  std::set<std::string> held[platform::pad::kPortCount];
  char line[256];
  for (unsigned frame = 0; frame <= script.LastFrame() + 1; ++frame) {
    auGameSoundBeginFrame();
    gxPerformanceManager::CountDisplayRefresh();
    platform::pad::SetFrame(frame);
    ilPort::UpdateAll(false);
    for (int p = 0; p < platform::pad::kPortCount; ++p) {
      ilPeripheral* peripheral = ports[p] ? ports[p]->PrimaryPeripheral() : nullptr;
      if (peripheral != attached[p]) {
        attached[p] = peripheral;
        held[p].clear();
        std::snprintf(line, sizeof line, "Frame %u: port %d: %s\n", frame, p,
                      peripheral ? ("\"" + std::string(peripheral->Name().c_str()) + "\" plugged in").c_str()
                                 : "nothing plugged in");
        qorPlatformOutputDebugString(line);
      }
      if (!peripheral) continue;
      for (int b = 0; b < peripheral->ButtonCount(); ++b) {
        const ilButtonInput* button = peripheral->Button(b);
        const std::string name = button->Name().c_str();
        const bool down = button->IsDown();
        if (down == (held[p].count(name) != 0)) continue;
        if (down)
          held[p].insert(name);
        else
          held[p].erase(name);
        std::snprintf(line, sizeof line, "Frame %u: port %d: \"%s\" %s\n", frame, p, name.c_str(),
                      down ? "down" : "up");
        qorPlatformOutputDebugString(line);
      }
    }
    auGameSoundEndFrame();
  }
  for (ilPort* port : ports) delete port;
  platform::pad::SetSource(nullptr);
}

// One line per node, indented by depth: the registered class name and the node's name.
void PrintSceneTree(const gxSceneNode& node, std::string& out) {
  out += std::string(static_cast<std::size_t>(2 * node.GetDepth() + 2), ' ');
  out += gxSceneNodeFactory::FindTypeClassName(typeid(node)).c_str();
  out += " \"";
  out += node.GetName();
  out += "\"\n";
  for (const gxSceneNode* child = node.GetFirstChild(); child; child = node.GetNextChild(child)) {
    PrintSceneTree(*child, out);
  }
}

// The sample seen once from its camera "View" through the render device in use: where the boxes land on a
// 640 x 448 screen, and how many nodes each display list of the view received.
void ShowSampleView(gxScene& scene) {
  const auto sameName = [](const qorString& nodeName, const char* name) { return nodeName == name; };
  auto* camera = dynamic_cast<gxCamera*>(scene.FindNode("View", sameName));
  if (camera == nullptr) {
    qorPlatformOutputDebugString("The sample scene has no camera \"View\"\n");
    return;
  }
  gxViewport viewport(gxDeviceRect(0.0f, 0.0f, 640.0f, 448.0f));
  gxSceneDisplay display;
  display.SetViewport(&viewport);
  display.SetCamera(camera);
  display.Render();
  for (const char* name : {"BoxA", "BoxB", "BoxC"}) {
    const gxSceneNode* box = scene.FindNode(name, sameName);
    mlVector2D screen(0.0f, 0.0f);
    if (box == nullptr) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString("View: \"%s\" is not in the scene\n", name));
    } else if (display.TransformPointToScreen(gxSceneUtil::GetWorldSpacePosition(box), screen)) {
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("View: \"%s\" at (%.1f, %.1f)\n", name, screen.x, screen.y));
    } else {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString("View: \"%s\" is off screen\n", name));
    }
  }
  for (int i = 0; i < gxSceneDisplay::kDisplayListCount; ++i) {
    if (const gxDisplayList* list = display.GetDisplayList(i)) {
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("View: display list %d holds %d nodes\n", i, list->GetNodeCount()));
    }
  }
}

// The sample's meshes after their optimisation into strips: one line each with the triangles, strips, strip
// vertices and the stripper's version.
void ShowSampleMeshes(gxSceneNode* scene) {
  gxSceneOptimiser::OptimiseTree(scene, kSampleMeshOptimisations);
  for (gxSceneNode* node = scene; node; node = gxSceneUtil::GetNextInTreeTraversal(scene, node, false)) {
    gxMeshSurface* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(node);
    if (mesh == nullptr) continue;
    int triangles = 0, strips = 0, vertices = 0, elements = 0, single = 0, version = 0;
    mesh->GenerateStats(&triangles, &strips, &vertices, &elements, &single, &version);
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("Mesh \"%s\": %d triangles in %d strips of %d vertices, stripper version %d\n",
                                       mesh->GetName(), triangles, strips, vertices, version));
  }
}

// What the sample carries beside its geometry: each light's intensity and colour, and the keys of each
// information node's dictionaries.
void ShowSampleLightsAndInformation(gxSceneNode* scene) {
  for (gxSceneNode* node = scene; node; node = gxSceneUtil::GetNextInTreeTraversal(scene, node, false)) {
    if (const auto* light = dynamic_cast<const gxLight*>(node)) {
      const gxColor& c = light->GetColor();
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("Light \"%s\": intensity %g, colour (%g, %g, %g, %g)\n", light->GetName(),
                                         light->GetIntensity(), c.r, c.g, c.b, c.a));
    } else if (const auto* information = dynamic_cast<const gxInformationNode*>(node)) {
      std::string keys;
      const auto list = [&keys](const auto& dictionary) {
        for (const auto& entry : dictionary) keys += std::string(keys.empty() ? "" : ", ") + entry.first.c_str();
      };
      list(information->GetIntegerDictionary());
      list(information->GetStringDictionary());
      list(information->GetBooleanDictionary());
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("Information node \"%s\": %s\n", information->GetName(), keys.c_str()));
    }
  }
}

// Until the game shell loads levels, the start-up ends by showing the scene road: the graphics library
// starts with a base device, the sample scene loads in both forms, and its fog gets a linear table.
void ShowSampleScene() {
  gxSystem::Startup();
  auto* device = new gxRenderDeviceBase;
  device->Startup();
  // Collision debug drawing goes to the device.
  plCollisionDebugDrawDevice::Install();
  std::string trees[2];
  gxSceneNode* scene = nullptr;
  for (const gxSceneFileFormat format : {gxSceneFileFormat_Text, gxSceneFileFormat_Binary}) {
    gxSceneNode* root = gxSceneManager::LoadSceneNode("Scenes/Sample", format);
    std::string& tree = trees[format == gxSceneFileFormat_Binary];
    if (root) PrintSceneTree(*root, tree);
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("Scene \"Scenes/Sample%s\": %s\n%s",
                                                                gxInternal_GetGlintorExtensionForFileFormat(format),
                                                                root ? "loaded" : "did not load", tree.c_str()));
    if (scene == nullptr) {
      scene = root;
    } else {
      delete root;
    }
  }
  qorPlatformOutputDebugString(trees[0] == trees[1] ? "The text and binary scenes hold the same tree\n"
                                                    : "The text and binary scenes differ\n");
  if (scene) ShowSampleLightsAndInformation(scene);
  if (auto* sample = dynamic_cast<gxScene*>(scene)) ShowSampleView(*sample);
  if (scene) ShowSampleMeshes(scene);
  if (auto* sample = dynamic_cast<gxScene*>(scene)) {
    // A projection from 1 to 1000 units over the 24-bit depth range, until the console device sets its own.
    const float depthRange = 16777215.0f;
    const float scale = depthRange / (1.0f - 1.0f / 1000.0f);
    g_ps2TransformState = {scale, -scale / 1000.0f};
    gxSceneFog* fog = sample->GetEnvironment()->GetFog();
    fog->SetType(gxFogType_Linear);
    fog->SetColor(gxColor(0.5f, 0.6f, 0.7f, 1.0f));
    fog->SetFogNearRatio(0.25f);
    fog->SetVisibility(400.0f);
    fog->UpdateFogTableIfNecessary();
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Fog: linear from %g to %g, edge colour 0x%08X\n", fog->GetFogNearRatio() * fog->GetVisibility(),
        fog->GetVisibility(), fog->GetPlatformFog()->GetEdgeColor()));
  }
  delete scene;
  gxSystem::Shutdown();
}

// The ground under a few places of the sample world, as the height query of the static collision world
// answers it (open ground, the three boxes and the ramp), beside the height grid's ground there.
void ShowSampleGroundHeights() {
  struct Place {
    const char* name;
    float x, y;
  };
  // Off the triangles' shared edges, which the plain ray test counts as outside.
  const Place places[] = {{"ground", -5.3f, -5.1f}, {"box A", 3.2f, 0.1f}, {"box B", -3.1f, 2.2f},
                          {"box C", 0.1f, -4.2f},   {"ramp", 5.3f, 5.1f},  {"ramp", 5.3f, 4.6f}};
  constexpr float kProbeHeight = 10.0f;
  plCollisionSceneDatabase* grid = plCollisionScene::FindDatabase(plCollisionSceneFormat::kHeightGridBlock);
  std::string text;
  for (const Place& place : places) {
    const mlVector3D probe(place.x, place.y, kProbeHeight);
    plHeightMapResult result;
    const bool found = plCollisionScene::GetHeightMapData(result, probe, nullptr);
    const char* material = result.material != nullptr ? result.material->name.c_str() : "";
    text += found ? qorInternal::FormatDebugString("  %-7s (%5.1f, %5.1f): ground at %.3f, \"%s\"", place.name, place.x,
                                                   place.y, kProbeHeight - result.height, material)
                  : qorInternal::FormatDebugString("  %-7s (%5.1f, %5.1f): no ground", place.name, place.x, place.y);
    plHeightMapResult gridResult;
    if (grid != nullptr && grid->GetHeightAboveGround(gridResult, probe, nullptr)) {
      text += qorInternal::FormatDebugString("; height grid %.3f", kProbeHeight - gridResult.height);
    }
    text += "\n";
  }
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("Ground heights:\n%s", text.c_str()));
}

// Until the level manager loads levels, the start-up ends by showing the static collision world: the sample
// level's collision scene is read in both forms, and its databases and materials listed.
void ShowSampleCollisionWorld() {
  const qorString path = qorString("Scenes/Collision/") + plCollisionSceneFormat::kFileName;
  for (const bool binary : {true, false}) {
    const qorString name = binary ? path : path + ".txt";
    std::unique_ptr<pkStream> stream;
    if (binary) {
      stream = std::make_unique<pkBinaryFileInputStream>(name);
    } else {
      stream = std::make_unique<pkTextFileInputStream>(name);
    }
    if (!stream->Good()) {
      qorPlatformOutputDebugString(
          qorInternal::FormatDebugString("Collision scene \"%s\" did not open\n", name.c_str()));
      continue;
    }
    plCollisionScene::Startup();
    {
      pkSerialiser s(*stream);
      plCollisionScene::Serialise(s);
    }
    std::string text;
    for (int i = 0; i < plCollisionScene::GetDatabaseCount(); ++i) {
      plCollisionSceneDatabase* database = plCollisionScene::GetDatabase(i);
      text += qorInternal::FormatDebugString("  database \"%s\": %d bytes\n", database->material->name.c_str(),
                                             database->GetMemorySize());
    }
    for (plCollisionMaterial* m = plCollisionScene::GetFirstSceneMaterial(); m;
         m = plCollisionScene::GetNextSceneMaterial(m)) {
      text += qorInternal::FormatDebugString("  material \"%s\": surface type %d\n", m->name.c_str(), m->surfaceType);
    }
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("Collision scene \"%s\", version %d:\n%s", name.c_str(),
                                                                g_plCollisionSceneVersion, text.c_str()));
    if (binary) ShowSampleGroundHeights();
    plCollisionScene::Shutdown();
  }
}

// The sound layer reads and writes the player's volume options, and a new music volume reaches the music's
// streams at once.
void ConnectSoundToOptions() {
  gmOptions::SetApplyAction(gmOptions::NameFloat_MusicVolume, [] {
    if (gmMusicManager* music = gmMusicManager::Instance()) music->ApplyMasterVolumeChanges();
  });
  gmSoundSystemHooks& hooks = gmSoundSystem3::Hooks();
  hooks.getVolumeOption = [](int option) {
    return gmOptions::IsStarted() ? gmOptions::GetOptionFloat(static_cast<gmOptions::NameFloat>(option)) : 1.0f;
  };
  hooks.setVolumeOption = [](int option, float value) {
    if (gmOptions::IsStarted()) gmOptions::SetOptionFloat(static_cast<gmOptions::NameFloat>(option), value);
  };
}

// The instrument layer drives the walker in place of its embedded actor (whose streams the split changes):
// the upper body is split off, "walk" plays on both parts with the rules, and "wave" fades in on the upper
// body over 1.5 s from the first second on. Each second prints the states' tween weights.
void ShowInstrumentWalker(anAnimationActor* embedded) {
  anAnimationPrototype* prototype = embedded->GetPrototype();
  std::vector<anAnimationSourceSet*> sets = {anAnimationManager::FindSourceSet("WalkerMoves"),
                                             anAnimationManager::FindSourceSet("WalkerRules")};
  if (prototype == nullptr || sets[0] == nullptr || sets[1] == nullptr) return;
  delete embedded;
  anAnimationActor walker(prototype, false);
  auto performer = std::make_unique<hiActor>(&walker, sets);
  hiInstrument* body = performer->GetInstrument("GOD");
  body->AddHierarchyToSplit("Spine");
  body->SplitInstrument("UpperBody");
  body->FinaliseSplits();
  hiState* walk = performer->AddState("walk");
  walk->AddComponent("GOD", "walk");
  walk->AddComponent("UpperBody", "walk");
  walk->SetPlaybackType(anAnimationPlaybackType_Loop);
  walk->SetPlaybackSpeed(1.0f);
  walk->FadeIn(0.0f);
  hiState* wave = performer->AddState("wave");
  wave->AddComponent("UpperBody", "wave");
  wave->SetPlaybackSpeed(1.0f);
  for (int frame = 1; frame <= 90; ++frame) {
    if (frame == 31) wave->FadeIn(1.5f);
    performer->UpdateAnimation(1.0f / 30.0f);
    if (frame % 30 != 0) continue;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Walker: %d s: walk %.2f (upper body %.2f), wave %.2f\n", frame / 30, walk->GetComponent(0)->GetTweenWeight(),
        walk->GetComponent(1)->GetTweenWeight(), wave->GetTweenWeight()));
  }
}

// Until the game's animation manager runs the frames, the start-up ends by showing the animation road: the
// sample walker loads from the main archive, its embedded actor plays "walk", and each of 30 frames prints the
// left foot's world position and the footsteps that fired.
void ShowSampleWalker() {
  class Footsteps : public anAnimationEvent_EventHandler {
   public:
    void HandleEvent(anAnimationEvent_InstanceData* data) override {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString("Walker: frame %d: \"%s\" at \"%s\"\n", frame,
                                                                  data->channel->GetEventValue().c_str(),
                                                                  data->channel->GetParentName().c_str()));
    }
    int frame = 0;
  } footsteps;
  gxSystem::Startup();
  anAnimationManager::Startup(500, 50, 50);
  g_anAnimationStreamPackChannels = true;
  gxSceneNode* root = gxSceneManager::LoadSceneNode("Anim/Walker", gxSceneFileFormat_Binary);
  anAnimationManager::BuildEmbeddedActors();
  anAnimationActor* actor = anAnimationManager::GetActorCount() > 0 ? anAnimationManager::GetActor(0) : nullptr;
  anAnimationController* walk = actor != nullptr ? actor->GetController(qorString("walk")) : nullptr;
  const anAnimationActorNodeData* foot = actor != nullptr ? actor->GetNodeData(qorString("LeftFoot")) : nullptr;
  if (root == nullptr || walk == nullptr || foot == nullptr) {
    qorPlatformOutputDebugString("The walker \"Anim/Walker\" did not load with \"walk\" and \"LeftFoot\"\n");
  } else {
    const auto* stream = static_cast<const anAnimationStream*>(walk->GetSource());
    const auto hear = [stream](anAnimationEvent_EventHandler* handler) {
      for (int i = 0; i < stream->GetChannelCount(); ++i) {
        if (auto* event = dynamic_cast<anAnimationEvent*>(stream->GetChannel(i))) event->SetHandler(handler);
      }
    };
    hear(&footsteps);
    for (footsteps.frame = 1; footsteps.frame <= 30; ++footsteps.frame) {
      anAnimationManager::Update(1.0f / 30.0f);
      const mlVector3D p = actor->GetWorldSpacePosition(foot);
      qorPlatformOutputDebugString(qorInternal::FormatDebugString("Walker: frame %d: left foot at (%.3f, %.3f, %.3f)\n",
                                                                  footsteps.frame, p.x, p.y, p.z));
    }
    hear(nullptr);
    ShowInstrumentWalker(actor);
  }
  delete root;
  anAnimationManager::Shutdown();
  anAnimationChannel::Shutdown();
  gxSystem::Shutdown();
}

}  // namespace shMainImpl

int main(int argc, char** argv) {
  if (!platform::host::TakeOptions(argc, argv) || !platform::host::InsertDisc()) return 1;
  // The pads: a script for headless runs, otherwise the host's game controllers and keyboard.
  if (!platform::host::PadScript()) platform::host::PadSources::Install();
  qorSetProgramArguments(argc, argv);
  // The shared default display list of the scene displays has room for 1000 nodes: the sample view's scene and
  // the nodes of its birds.
  g_defaultDisplayListSize = 1000;
  SystemsStartup();
  // Before any scene loads: the effect node classes, and the list the emitters join as they load, which the
  // render device's frames advance.
  gxxEffectManager::Startup();
  shMainImpl::ConnectSoundToOptions();
  auGameSoundStartup();

  shMainImpl::ShowStringTable();
  shMainImpl::ShowSampleScene();
  shMainImpl::ShowSampleCollisionWorld();
  shMainImpl::ShowSampleWalker();
  auGameSoundDemo();
  auGameSoundLevelWalk();
  if (platform::host::PadScript()) shMainImpl::PlayPadScript(platform::host::PadScript());
  shEndBootScreen();
  // The device shows its frames until the host ends the program ("--frames N", or the window closing).
  shRunRenderDevice();

  gxxEffectManager::Shutdown();
  auGameSoundShutdown();
  delete uberZip;
  uberZip = nullptr;
  qorShutdownPlatformEnvironment();
  qorShutdownRunTimeEnvironment();
  return 0;
}
