// The game's owner of one UI framework system: it registers the game's screen and item classes under their
// type strings, reads the UI data files in the form asked for, turns pad commands into the six navigation
// inputs with key repeat, and passes update, drawing and screen changes through.
#pragma once
#include "foundation/support/QOR_TimeMark.h"
#include "game/ui/framework/FE_Factory.h"

#include <string>
#include <vector>

class feItem;
class feScreen;
class feSystem;
class gmUIPreGameFeSystem;

class gmUISystemBase {
 public:
  // Which forms of a UI data path are tried.
  enum DataType { DataType_Text = 0, DataType_Binary = 1, DataType_Any = 2 };
  // The player whose pad drives the UI: none, or the active player.
  static constexpr int c_noPlayer = -2;
  static constexpr int c_activePlayer = -1;
  // Input commands of the front-end mapping.
  static constexpr int c_commandLeft = 19;
  static constexpr int c_commandRight = 20;
  static constexpr int c_commandUp = 21;
  static constexpr int c_commandDown = 22;
  static constexpr int c_commandSelect = 23;
  static constexpr int c_commandCancel = 24;
  static constexpr int c_commandAxisX = 27;
  static constexpr int c_commandAxisY = 28;
  // An axis beyond this counts as pushed.
  static constexpr float c_axisThreshold = 0.5f;
  // Seconds between repeats of a held direction.
  static constexpr float c_repeatDelay = 0.175f;
  // Files read inside one another at most: a cycle that names a file differently still ends.
  static constexpr int c_maxIncludeDepth = 32;
  // Texture class of UI textures.
  static constexpr int c_uiTextureClass = 4;

  explicit gmUISystemBase(int player);
  // Shuts the system down at once and deletes it (resources kept as they are).
  virtual ~gmUISystemBase();
  gmUISystemBase(const gmUISystemBase&) = delete;
  gmUISystemBase& operator=(const gmUISystemBase&) = delete;

  // `files` holds paths without extension, ended by an empty one. The factories are gone afterwards.
  void DoStartup(const std::string* files, DataType type, const std::string& firstScreen, bool loadResources);
  // The first form of the path that loads; none loads: fatal.
  void ReadUIData(const std::string& path, DataType type);
  // A serialised UI file and the files its "Includes" block names; false when the file cannot be opened.
  // A bad read, a missing included file and a file included while it is being read are fatal.
  bool ReadFromFile(const std::string& path, bool binary);
  void InitScreenFactory();
  void InitItemFactory();

  // Pad input, then the system's update; true when the UI is inactive.
  bool Update(float dt);
  // One navigation input to the system from the player's pad, with key repeat.
  virtual void ProcessInput();
  void Render();
  // The surface and overlay passes of the game screens that are not Inactive.
  void RenderSurface();
  void RenderOverlay();
  bool GoToScreen(const std::string& name, bool wait);
  feScreen* GetActiveScreen() const;
  // The active screen, if any, starts moving out.
  void SetTransitionOut();
  bool IsActive();
  // Every screen Inactive at once; the resources unloaded when asked.
  void ShutdownSystem(bool unloadResources);

  feSystem* GetSystem() const;
  int GetPlayer() const { return m_player; }
  void SetPlayer(int player) { m_player = player; }
  bool IsStarted() const { return m_started; }

 private:
  enum Direction { Left, Right, Up, Down, DirectionCount };
  // A direction's repeat: fires on the press, then every repeat delay while held.
  bool fireDirection(Direction direction, bool pressed, bool down);
  void deleteFactories();

  gmUIPreGameFeSystem* m_system = nullptr;
  feFactory<feScreen>* m_screenFactory = nullptr;
  feFactory<feItem>* m_itemFactory = nullptr;
  qorTimeMark* m_timers[DirectionCount] = {};
  bool m_started = false;
  bool m_held[DirectionCount] = {};
  bool m_waiting[DirectionCount] = {};
  int m_player;
  // Serialised files being read, outermost first.
  std::vector<std::string> m_reading;
};
