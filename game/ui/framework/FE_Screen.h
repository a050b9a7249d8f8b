// One page of the UI: a named set of items drawn in a fixed order, one of them focused. It turns the focused
// item's navigation response into a focus move or hands a screen command to its system, and runs the
// four-state transition (move in, active, move out, inactive) with a fraction running between 0 and 1.
#pragma once
#include "game/ui/framework/FE_Item.h"
#include "game/ui/framework/FE_SerialSupport.h"
#include "game/ui/framework/FE_State.h"

#include <deque>
#include <map>
#include <string>

class feSystem;
class gxRenderDeviceBase;
class gxTextureArchive;

class feScreen : public feSerialSupport {
 public:
  static constexpr char Type[] = "Screen";
  static constexpr int c_version = 2;
  using ItemMember = bool (feItem::*)(void* context);

  feScreen() = default;
  // Deletes every item the screen holds.
  ~feScreen() override;

  // feSerialSupport
  const std::string* GetName() const override { return m_name; }
  const char* GetType() const override { return Type; }
  void GetVersion(std::string& chain) const override;
  dbObject* GetDbObject() const override { return m_dbObject; }
  // "m_DefaultFocus", "m_TransInSpeed", "m_TransOutSpeed".
  void BrindleToMirelle() override;
  bool serialiseCheck(std::string& chain) const override;
  // The default focus, the two speeds, then one block per item in render order; on reading, an item block
  // whose name the screen holds is skipped whole.
  void serialiseData(pkSerialiser& s) override;

  virtual void ExecTransition_MoveIn() {}
  virtual void ExecTransition_Active() {}
  virtual void ExecTransition_MoveOut() {}
  virtual void ExecTransition_Inactive() {}
  // The state, or, while moving in or out, whether any item still moves (see the .cpp).
  virtual feTransition GetTransitionMode();
  virtual void LoadResources();
  virtual void UnloadResources();
  virtual void Update(float dt);
  virtual void Render();
  // Called while the screen is Active: a screen command for the system, or null.
  virtual const char* ProcessInput(feInput input, fePlayer player);
  // The screen, its focused item's name and no flags.
  virtual feState GetState();
  // Focuses the item named in the state.
  virtual void RestoreState(const feState& state);
  virtual void SetDbobject(dbObject* object) { m_dbObject = object; }

  void Initialise(feSystem* system, const std::string* name);
  // The screen takes the item, appended to the render order; a name it holds already keeps its first item
  // in the map (the new one is still drawn and updated). Returns the map's key string for the name.
  const std::string* AddItem(const std::string& name, feItem* item);
  feItem* GetItem(const std::string& name) const;
  feItem* GetItem(const char* name) const;
  // Moves the item to the end (drawn last) or the front of the render order; false for an unknown name.
  bool ChangeItemRenderOrder(const std::string& name, bool last);
  // Null is ignored; the old item loses the focus, the new one gains it.
  void SetFocusedItem(feItem* item);
  // An unknown name changes nothing.
  void SetFocusedItem(const std::string& name);
  void SetFocusedItemDefault();
  feItem* GetFocusedItem() const { return m_focused; }
  const std::string& GetDefaultFocusedItemName() const { return m_defaultFocus; }
  void SetDefaultFocusedItemName(const std::string& name) { m_defaultFocus = name; }
  // The item to focus for a response naming `start`: disabled items pass on to their own response to the
  // same input; null when a screen command, `start` again or no item comes up.
  const char* FindNextValidNavigation(feInput input, fePlayer player, const char* start);

  // Walks the cycle forward to `t` (see the .cpp).
  void SetTransition(feTransition t);
  feTransition GetTransitionState() const { return m_state; }
  float GetTransitionFraction() const { return m_fraction; }
  void SetTransitionDirty() { m_dirty = true; }
  void SetSpeeds(float moveIn, float moveOut) {
    m_moveInSpeed = moveIn;
    m_moveOutSpeed = moveOut;
  }
  float GetMoveInSpeed() const { return m_moveInSpeed; }
  float GetMoveOutSpeed() const { return m_moveOutSpeed; }

  feSystem* GetParentSystem() const { return m_system; }
  gxRenderDeviceBase* GetDevice() const;
  gxTextureArchive* GetTextureArchive() const;
  // Calls the member on each item in render order until one returns false.
  void ForEachItem(ItemMember member, void* context);
  const std::deque<feItem*>& GetRenderOrder() const { return m_renderOrder; }

  // Screen commands.
  static bool IsCommand_Special(const char* s) { return s[0] == '@'; }
  static bool IsCommand_ChangeScreen_NWait(const char* s) { return s[0] == '$'; }
  static bool IsCommand_ChangeScreen_Wait(const char* s) { return s[0] == '%'; }
  static bool IsCommand_ChangeScreen(const char* s) { return s[0] == '$' || s[0] == '%'; }
  static bool IsCommand_Push(const char* s);
  static const char* Cmd_Push_GetScreen(const char* s) { return s + 6; }
  static const char* Cmd_ChangeScreen_GetScreenName(const char* s) { return s + 1; }
  static bool IsCommand_Pop(const char* s);
  static bool IsCommand_Exit(const char* s);

 private:
  dbObject* m_dbObject = nullptr;
  feSystem* m_system = nullptr;
  const std::string* m_name = nullptr;
  std::map<std::string, feItem*> m_items;
  std::deque<feItem*> m_renderOrder;
  feItem* m_focused = nullptr;
  std::string m_defaultFocus;
  float m_moveInSpeed = 0.0f;
  float m_moveOutSpeed = 0.0f;
  float m_fraction = 0.0f;
  feTransition m_state = feTransition_Inactive;
  bool m_dirty = true;
};
