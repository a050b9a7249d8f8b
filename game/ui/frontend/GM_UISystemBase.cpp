/*
 * Builds a UI from data files, feeds it one player's pad, and passes updates and drawing on to the
 * framework system it owns. DoStartup must come first: it registers the screen and item types,
 * reads the files through ReadUIData, loads resources and then drops the factories. After that
 * each Update turns the pad into framework inputs before it advances the screens. Until a system
 * exists, and again after ShutdownSystem, the per-frame calls do nothing and Update reports the UI
 * as finished.
 */
#include "game/ui/frontend/GM_UISystemBase.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/PK_TextFileInputStream.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/items/GM_ItemDummyFocus.h"
#include "game/ui/items/GM_ItemFullScreenFMV.h"
#include "game/ui/items/GM_ItemIconText.h"
#include "game/ui/items/GM_ItemIntroFMV.h"
#include "game/ui/items/GM_ItemTimeout.h"
#include "game/ui/items/GM_ItemImage.h"
#include "game/ui/items/GM_ItemText.h"
#include "game/ui/ingame/GM_ScreenInGConfirm.h"
#include "game/ui/ingame/GM_ScreenInGEpisodeClear.h"
#include "game/ui/ingame/GM_ScreenInGEpisodeLost.h"
#include "game/ui/ingame/GM_ScreenInGGizmiteExchangeMenu.h"
#include "game/ui/ingame/GM_ScreenInGGizmitePickupMenu.h"
#include "game/ui/ingame/GM_ScreenInGPause.h"
#include "game/ui/screens/GM_ScreenPrGControllerCheck.h"
#include "game/ui/screens/GM_ScreenPrGLegal.h"
#include "game/ui/screens/GM_ScreenPrGRing.h"
#include "game/ui/screens/GM_ScreenPrGRingCharacterSelect.h"
#include "game/ui/screens/GM_ScreenPrGRingGizmiteButtonSelect.h"
#include "game/ui/screens/GM_ScreenPrGRingGizmiteSelect.h"
#include "game/ui/items/GM_ItemExtraInfo.h"
#include "game/ui/items/GM_ItemExtraInfoGizmite.h"
#include "game/ui/items/GM_ItemExtraInfoGizmiteSmall.h"
#include "game/ui/items/GM_ItemExtraInfoHeliant.h"
#include "game/ui/items/GM_ItemExtraInfoLevel.h"
#include "game/ui/screens/GM_ScreenPrGTitle.h"
#include "game/ui/items/GM_ItemHelpText.h"
#include "game/ui/screens/GM_ScreenAudioOptions.h"
#include "game/ui/screens/GM_ScreenControlConfigOptions.h"
#include "game/ui/screens/GM_ScreenControlOptions.h"
#include "game/ui/screens/GM_ScreenExit.h"
#include "game/ui/screens/GM_ScreenPrGHQComm.h"
#include "game/ui/screens/GM_ScreenPrGRingLevelSelect.h"
#include "game/ui/screens/GM_ScreenPrGWarpGate.h"
#include "game/ui/screens/GM_ScreenFrequencySelect.h"
#include "game/ui/screens/GM_ScreenOptions.h"
#include "game/ui/screens/GM_ScreenFrequencyTest.h"
#include "game/ui/screens/GM_ScreenStartDifficulty.h"
#include "game/ui/screens/GM_ScreenStartMenu.h"
#include "game/ui/screens/GM_ScreenStartNewGameSelect.h"
#include "game/ui/screens/GM_ScreenStartOptionsMenu.h"
#include "game/ui/screens/GM_ScreenStartVideoOptions.h"
#include "game/ui/frontend/GM_UIPreGameFeSystem.h"
#include "game/ui/framework/FE_Screen.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_RenderDeviceBase.h"

#include <algorithm>
#include <memory>

namespace {

// Prints the message first because qorFatalErrorMinimal takes no text. Since it never returns,
// callers need no error path after it.
[[noreturn]] void UIDataFatal(const std::string& message) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmUISystemBase: %s\n", message.c_str()));
  qorFatalErrorMinimal();
}

}  // namespace

gmUISystemBase::gmUISystemBase(int player) : m_player(player) {}

// Covers an instance deleted without ShutdownSystem. After ShutdownSystem the system and timers
// are already null, so nothing is freed twice. Unlike ShutdownSystem, this path never unloads
// resources.
gmUISystemBase::~gmUISystemBase() {
  if (m_system != nullptr) m_system->Shutdown(true);
  for (qorTimeMark*& timer : m_timers) {
    delete timer;
    timer = nullptr;
  }
  delete m_system;
  m_system = nullptr;
  deleteFactories();
}

// The system is told to forget the factories before they are deleted, as it was constructed with
// pointers to both. Nulling the members makes a repeated call harmless, which matters because
// start-up, shut-down and the destructor all come here.
void gmUISystemBase::deleteFactories() {
  if (m_system != nullptr) m_system->ForgetFactories();
  delete m_screenFactory;
  delete m_itemFactory;
  m_screenFactory = nullptr;
  m_itemFactory = nullptr;
}

// Expects a fresh instance, because the factory and system pointers are overwritten without being
// freed.
void gmUISystemBase::DoStartup(const std::string* files, DataType type, const std::string& firstScreen,
                               bool loadResources) {
  m_screenFactory = new feFactory<feScreen>;
  m_itemFactory = new feFactory<feItem>;
  m_system = new gmUIPreGameFeSystem(m_itemFactory, m_screenFactory);
  m_system->SetDevice(gxRenderDeviceBase::GetInstance());
  // The types must be registered before any file is read, since the system builds the screens and
  // items named in the data through these factories.
  InitItemFactory();
  InitScreenFactory();
  // The list ends at the first empty path, so a null or immediately empty list reads nothing and
  // still leaves a working system without data.
  for (const std::string* path = files; path != nullptr && !path->empty(); ++path) ReadUIData(*path, type);
  if (loadResources) {
    gmTextureArchive* archive = gmTextureArchive::GetInstance();
    const int previous = archive != nullptr ? archive->GetClassForNewTextures() : 0;
    // Textures created while the UI resources load get the UI's class. The previous class is put
    // back straight afterwards so that later textures from other code are not filed under it.
    if (archive != nullptr) archive->SetClassForNewTextures(c_uiTextureClass);
    m_system->LoadResources();
    if (archive != nullptr) archive->SetClassForNewTextures(previous);
  }
  // Every direction starts released, with its own timer. The timers must exist before the first
  // ProcessInput, because without one a held direction fires once and never repeats.
  for (int i = 0; i < DirectionCount; ++i) {
    delete m_timers[i];
    m_timers[i] = new qorTimeMark;
    m_held[i] = false;
    m_waiting[i] = false;
  }
  m_started = true;
  // The first screen is entered only after data and resources are in. An empty name leaves the
  // choice to a later GoToScreen.
  if (!firstScreen.empty()) m_system->GoToScreen(firstScreen, false);
  // All screens and items have been created by now, so the factories are no longer needed.
  deleteFactories();
}

void gmUISystemBase::InitScreenFactory() {
  if (m_screenFactory == nullptr) return;
  // The game's screens, in the order of the registry; each registers here once it is built.
  m_screenFactory->Register<gmScreen>();
  m_screenFactory->Register<gmScreenBG>();
  m_screenFactory->Register<gmScreenPrGControllerCheck>();
  m_screenFactory->Register<gmScreenPrGLegal>();
  m_screenFactory->Register<gmScreenPrGTitle>();
  m_screenFactory->Register<gmScreenFrequencySelect>();
  m_screenFactory->Register<gmScreenFrequencyTest>();
  m_screenFactory->Register<gmScreenStartMenu>();
  m_screenFactory->Register<gmScreenStartDifficulty>();
  m_screenFactory->Register<gmScreenStartNewGameSelect>();
  m_screenFactory->Register<gmScreenStartOptionsMenu>();
  m_screenFactory->Register<gmScreenStartVideoOptions>();
  m_screenFactory->Register<gmScreenOptions>();
  m_screenFactory->Register<gmScreenAudioOptions>();
  m_screenFactory->Register<gmScreenControlOptions>();
  m_screenFactory->Register<gmScreenControlConfigOptions>();
  m_screenFactory->Register<gmScreenExit>();
  AddFactoryMethod_gmScreenPrGRing(*m_screenFactory);
  AddFactoryMethod_gmScreenPrGRingCharacterSelect(*m_screenFactory);
  AddFactoryMethod_gmScreenPrGRingGizmiteButtonSelect(*m_screenFactory);
  AddFactoryMethod_gmScreenPrGRingGizmiteSelect(*m_screenFactory);
  m_screenFactory->Register<gmScreenInGPause>();
  m_screenFactory->Register<gmScreenInGConfirm>();
  m_screenFactory->Register<gmScreenInGGizmitePickupMenu>();
  m_screenFactory->Register<gmScreenInGGizmiteExchangeMenu>();
  m_screenFactory->Register<gmScreenInGEpisodeClear>();
  m_screenFactory->Register<gmScreenInGEpisodeLost>();
  AddFactoryMethod_gmScreenPrGHQComm(*m_screenFactory);
  AddFactoryMethod_gmScreenPrGWarpGate(*m_screenFactory);
  AddFactoryMethod_gmScreenPrGRingLevelSelect(*m_screenFactory);
}

void gmUISystemBase::InitItemFactory() {
  if (m_itemFactory == nullptr) return;
  // The game's items, in the order of the registry; each registers here once it is built.
  m_itemFactory->Register<gmItemDummyFocus>();
  m_itemFactory->Register<gmItemImage>();
  m_itemFactory->Register<gmItemText>();
  m_itemFactory->Register<gmItemIconText>();
  m_itemFactory->Register<gmItemHelpText>();
  m_itemFactory->Register<gmItemExtraInfo>();
  m_itemFactory->Register<gmItemExtraInfoLevel>();
  m_itemFactory->Register<gmItemExtraInfoHeliant>();
  m_itemFactory->Register<gmItemExtraInfoGizmite>();
  m_itemFactory->Register<gmItemExtraInfoGizmiteSmall>();
  AddFactoryMethod_gmItemFullScreenFMV(*m_itemFactory);
  AddFactoryMethod_gmItemIntroFMV(*m_itemFactory);
  AddFactoryMethod_gmItemTimeout(*m_itemFactory);
}

// Takes the first form that loads and ignores the rest. For DataType_Any and a path "Main" the
// order is Main.bdb, Main.tdb, Main.bui, Main.tui; DataType_Binary tries only the first and third,
// DataType_Text the second and fourth. Having none of them is fatal, so a return means the data is
// in.
void gmUISystemBase::ReadUIData(const std::string& path, DataType type) {
  if (m_system == nullptr) UIDataFatal("no system to read \"" + path + "\" into");
  const bool binary = type == DataType_Binary || type == DataType_Any;
  const bool text = type == DataType_Text || type == DataType_Any;
  if (binary && m_system->LoadBrindleDBFile(path + ".bdb", true)) return;
  if (text && m_system->LoadBrindleDBFile(path + ".tdb", true)) return;
  if (binary && ReadFromFile(path + ".bui", true)) return;
  if (text && ReadFromFile(path + ".tui", false)) return;
  UIDataFatal("no form of the UI data \"" + path + "\" could be read");
}

// Reads one file into the system, then the files it includes, depth first. False means only that
// there is no system or the file did not open; bad contents, a cycle or too deep a nesting end the
// program instead.
bool gmUISystemBase::ReadFromFile(const std::string& path, bool binary) {
  if (m_system == nullptr) return false;
  // m_reading holds the chain of files currently open, not all files read so far. A including B
  // including A is therefore caught, while two files may both include the same third one.
  if (std::find(m_reading.begin(), m_reading.end(), path) != m_reading.end()) {
    UIDataFatal("\"" + path + "\" includes itself");
  }
  if (static_cast<int>(m_reading.size()) >= c_maxIncludeDepth) {
    UIDataFatal("\"" + path + "\" is included more than " + std::to_string(c_maxIncludeDepth) + " files deep");
  }
  std::unique_ptr<pkStream> stream;
  if (binary) {
    auto file = std::make_unique<pkBinaryFileInputStream>();
    if (!file->Open(qorString(path.c_str()))) return false;
    stream = std::move(file);
  } else {
    auto file = std::make_unique<pkTextFileInputStream>();
    if (!file->Open(qorString(path.c_str()))) return false;
    stream = std::move(file);
  }
  // Pushed only after the file has opened, so the early returns above leave the chain balanced.
  m_reading.push_back(path);
  {
    pkSerialiser s(*stream);
    m_system->LoadFromSerialiser(s);
    if (!s.Good()) UIDataFatal("the UI file \"" + path + "\" reads badly");
    // The include block is optional and follows the file's own data, so its type is peeked at
    // without consuming anything.
    const qorString next = s.PeekBlockType();
    if (s.Good() && next == qorString(m_system->GetInclude())) {
      s.BeginBlock(m_system->GetInclude(), nullptr);
      while (s.Good() && !s.BlockEnded()) {
        qorString name;
        s.StringData(name);
        if (!s.Good()) break;
        // The name is used exactly as written, so it must carry its own extension, and the
        // included file is read in the same form, binary or text, as its parent.
        if (!ReadFromFile(name.c_str(), binary)) {
          UIDataFatal("\"" + path + "\" includes \"" + name.c_str() + "\", which cannot be read");
        }
      }
      if (!s.Good()) UIDataFatal("the includes of the UI file \"" + path + "\" read badly");
      s.EndBlock(m_system->GetInclude());
    }
  }
  m_reading.pop_back();
  return true;
}

// Decides whether a direction acts this update. The first press fires at once and starts the
// timer; while it stays down it fires again each time c_repeatDelay seconds have passed, as every
// firing restarts the wait. Letting go clears the hold without firing. A direction that is down
// but was neither held nor newly pressed stays silent.
bool gmUISystemBase::fireDirection(Direction direction, bool pressed, bool down) {
  bool fire = false;
  if (!m_held[direction]) {
    fire = pressed;
  } else if (down) {
    if (m_waiting[direction] && m_timers[direction] != nullptr &&
        m_timers[direction]->SecondsPast() >= c_repeatDelay) {
      m_waiting[direction] = false;
    }
    // With m_waiting already false, as after two opposite directions were down together, this
    // fires without any delay.
    fire = !m_waiting[direction];
  } else {
    m_held[direction] = false;
  }
  if (fire) {
    if (m_timers[direction] != nullptr) m_timers[direction]->Set();
    m_held[direction] = true;
    m_waiting[direction] = true;
  }
  return fire;
}

// Sends the framework each input that fires this update, or a single feInput_None when nothing
// does. Several can go out together, for example Left, Up and Select on one diagonal push with the
// button.
void gmUISystemBase::ProcessInput() {
  if (m_system == nullptr) return;
  if (m_player == c_noPlayer) {
    m_system->ProcessInput(feInput_None, 0);
    return;
  }
  const gmInputManager* input = gmInputManager::GetInstance();
  if (input == nullptr) {
    m_system->ProcessInput(feInput_None, 0);
    return;
  }
  const float x = input->GetAxis(m_player, c_commandAxisX);
  const float y = input->GetAxis(m_player, c_commandAxisY);
  // Per direction: pushed by its axis, its button down, its button pressed this update.
  const bool axis[DirectionCount] = {x < -c_axisThreshold, x > c_axisThreshold, y < -c_axisThreshold,
                                     y > c_axisThreshold};
  const int commands[DirectionCount] = {c_commandLeft, c_commandRight, c_commandUp, c_commandDown};
  bool down[DirectionCount];
  bool pressed[DirectionCount];
  for (int i = 0; i < DirectionCount; ++i) {
    down[i] = axis[i] || input->IsDown(m_player, commands[i]);
    // A pushed stick counts as pressed on every update, unlike a button. It still does not fire
    // each time, because fireDirection looks at the press only while the direction is not held.
    pressed[i] = axis[i] || input->WasPressed(m_player, commands[i]);
  }
  static constexpr feInput kInputs[DirectionCount] = {feInput_Left, feInput_Right, feInput_Up, feInput_Down};
  bool sent = false;
  // The tables run left, right, up, down, so indices 0 and 1 are one opposed pair and 2 and 3 the
  // other. Changing that order would break the pairing.
  for (int pair = 0; pair < DirectionCount; pair += 2) {
    const int a = pair;
    const int b = pair + 1;
    // Opposites cancel out and neither fires. Both are marked held with no wait, so when one is
    // released the other acts on the next update.
    if (down[a] && down[b]) {
      m_held[a] = m_held[b] = true;
      m_waiting[a] = m_waiting[b] = false;
      continue;
    }
    for (int i : {a, b}) {
      if (fireDirection(static_cast<Direction>(i), pressed[i], down[i])) {
        m_system->ProcessInput(kInputs[i], 0);
        sent = true;
      }
    }
  }
  if (input->WasPressed(m_player, c_commandSelect)) {
    m_system->ProcessInput(feInput_Select, 0);
    sent = true;
  }
  if (input->WasPressed(m_player, c_commandCancel)) {
    m_system->ProcessInput(feInput_Cancel, 0);
    sent = true;
  }
  if (!sent) m_system->ProcessInput(feInput_None, 0);
}

// True means the UI has finished, so a loop can stop on it. Input goes first so that the screens
// react to it within the same update.
bool gmUISystemBase::Update(float dt) {
  if (m_system == nullptr) return true;
  ProcessInput();
  m_system->Update(dt);
  return m_system->IsInactive();
}

void gmUISystemBase::Render() {
  if (m_system != nullptr) m_system->Render();
}

void gmUISystemBase::RenderSurface() {
  if (m_system != nullptr) m_system->RenderSurface();
}

void gmUISystemBase::RenderOverlay() {
  if (m_system != nullptr) m_system->RenderOverlay();
}

bool gmUISystemBase::GoToScreen(const std::string& name, bool wait) {
  return m_system != nullptr && m_system->GoToScreen(name, wait);
}

feSystem* gmUISystemBase::GetSystem() const {
  return m_system;
}

feScreen* gmUISystemBase::GetActiveScreen() const {
  return m_system != nullptr ? m_system->GetActiveScreen() : nullptr;
}

// Only starts the active screen's way out; the transition itself needs further updates.
void gmUISystemBase::SetTransitionOut() {
  if (feScreen* screen = GetActiveScreen()) screen->SetTransition(feTransition_MoveOut);
}

bool gmUISystemBase::IsActive() {
  return m_system != nullptr && !m_system->IsInactive();
}

// Screens are shut down before their resources are unloaded, and both happen while the system
// still exists. A second call returns at once.
void gmUISystemBase::ShutdownSystem(bool unloadResources) {
  if (m_system == nullptr) return;
  m_system->Shutdown(true);
  for (qorTimeMark*& timer : m_timers) {
    delete timer;
    timer = nullptr;
  }
  if (unloadResources) m_system->UnloadResources();
  delete m_system;
  m_system = nullptr;
  deleteFactories();
}
