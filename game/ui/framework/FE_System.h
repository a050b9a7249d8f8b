// One complete UI: its screens by name, the active screen and one waiting to follow it, a stack of saved
// states for "back" navigation, and the factories that turn the data's type names into screens and items.
// It carries out the screen commands of the active screen ("$", "%", "@pop", "@exit") and drives update and
// drawing.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "game/ui/framework/FE_Factory.h"
#include "game/ui/framework/FE_Item.h"
#include "game/ui/framework/FE_SerialSupport.h"
#include "game/ui/framework/FE_State.h"

#include <map>
#include <string>
#include <vector>

class dbDatabase;
class feScreen;
class gxRenderDeviceBase;
class gxTextureArchive;

class feSystem : public feSerialSupport {
 public:
  static constexpr char Type[] = "UISystem";
  static constexpr int c_version = 1;
  static constexpr char c_include[] = "Includes";
  using ScreenMember = bool (feScreen::*)(void* context);

  // The factories stay the caller's.
  feSystem(feFactory<feItem>* items, feFactory<feScreen>* screens);
  // Deletes the screens, the states and the database.
  ~feSystem() override;

  // feSerialSupport
  const char* GetType() const override { return Type; }
  void GetVersion(std::string& chain) const override;
  bool serialiseCheck(std::string& chain) const override;
  // One block per screen, in name order; on reading, a screen block whose name the system holds is skipped
  // whole.
  void serialiseData(pkSerialiser& s) override;
  virtual const char* GetInclude() const { return c_include; }

  void SetDevice(gxRenderDeviceBase* device) { m_device = device; }
  gxRenderDeviceBase* GetDevice() const { return m_device; }
  gxTextureArchive* GetTextureArchive() const;
  void GetVideoModeOffset(mlVector2D& out) const { out = m_videoModeOffset; }
  void SetVideoModeOffset(const mlVector2D& offset) { m_videoModeOffset = offset; }

  // Once the caller has deleted the factories: no screen or item can be made any more.
  void ForgetFactories() {
    m_itemFactory = nullptr;
    m_screenFactory = nullptr;
  }
  feItem* CreateItemType(const std::string& type);
  feScreen* CreateScreenType(const std::string& type);

  // The system takes the screen unless it holds the name already (then false, and the caller keeps it).
  bool AddScreen(const std::string& name, feScreen* screen);
  feScreen* GetScreen(const std::string& name) const;
  feScreen* GetActiveScreen() const { return m_active; }
  feScreen* GetPendingScreen() const { return m_pending; }
  // Starts the change to the screen; false for an unknown name or the screen already showing.
  bool GoToScreen(const std::string& name, bool wait);
  // Only while the active screen is Active: carries out the command its focused item answers.
  void ProcessInput(feInput input, fePlayer player);
  void PushState(const feState& state);
  // Pushes the active screen's state; nothing without an active screen or a focused item on it.
  void PushCurrentUIState();
  // Back to the last saved state; nothing with an empty stack, and the state stays while its screen cannot
  // be shown.
  void PopState();
  const std::vector<feState>& GetStates() const { return m_states; }

  void Update(float dt);
  void Render();
  void LoadResources();
  void UnloadResources();
  // False while a screen waits; true without an active screen; else whether the active screen is Inactive.
  bool IsInactive();
  // Every screen to Inactive (immediate) or MoveOut.
  void Shutdown(bool immediate);
  void DeleteAllScreens();
  float GetTime() const { return m_time; }

  // The data-object form (".tdb"/".bdb"): screens, then items, by their types' ancestry. False when the file
  // cannot be opened.
  bool LoadBrindleDBFile(const std::string& path, bool releaseDictionaries);
  // The serialised form (".tui"/".bui"): the "UISystem" block.
  bool LoadFromSerialiser(pkSerialiser& s);
  void ForEachScreen(ScreenMember member, void* context);
  const std::map<std::string, feScreen*>& GetScreens() const { return m_screens; }

 private:
  void activateScreen(feScreen* screen, bool wait);

  std::map<std::string, feScreen*> m_screens;
  feFactory<feItem>* m_itemFactory;
  feFactory<feScreen>* m_screenFactory;
  dbDatabase* m_database = nullptr;
  std::vector<feState> m_states;
  feScreen* m_active = nullptr;
  feScreen* m_pending = nullptr;
  float m_time = 0.0f;
  gxRenderDeviceBase* m_device = nullptr;
  mlVector2D m_videoModeOffset = mlVector2D(0.0f, 0.0f);
};
