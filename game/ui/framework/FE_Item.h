// One element of a UI screen: a picture, a line of text, a menu entry or an invisible focus holder. It
// carries its name, its screen, its visibility and focus flags, its place in the screen's four-state
// transition cycle and a load count for its resources.
#pragma once
#include "game/ui/framework/FE_SerialSupport.h"

#include <string>

class feScreen;

// The navigation command handed to screens and items once a frame.
using feInput = int;
enum : feInput {
  feInput_None = 0,
  feInput_Up = 1,
  feInput_Down = 2,
  feInput_Left = 3,
  feInput_Right = 4,
  feInput_Select = 5,
  feInput_Cancel = 6,
};
// The player giving the input (the game always passes 0).
using fePlayer = int;

// The cycle every screen and item walks, forward only.
enum feTransition {
  feTransition_Inactive = 0,
  feTransition_MoveIn = 1,
  feTransition_Active = 2,
  feTransition_MoveOut = 3,
};

class feItem : public feSerialSupport {
 public:
  // Flag masks.
  static constexpr int c_visible = 1;
  static constexpr int c_active = 2;
  static constexpr int c_disabled = 4;
  static constexpr char Type[] = "Item";
  static constexpr int c_version = 1;

  feItem() = default;
  ~feItem() override = default;

  // feSerialSupport
  const std::string* GetName() const override { return m_name; }
  const char* GetType() const override { return Type; }
  void GetVersion(std::string& chain) const override;
  dbObject* GetDbObject() const override { return m_dbObject; }
  // "m_Flag" (0 visible and active, 1 disabled and hidden, other visible), "m_RenderSurface",
  // "m_RenderOverlay".
  void BrindleToMirelle() override;
  bool serialiseCheck(std::string& chain) const override;
  // Binary: the flags as one int; text: the words "active", "visible", "disabled".
  void serialiseData(pkSerialiser& s) override;

  void SetDbobject(dbObject* object) { m_dbObject = object; }
  // Stores the screen and the name (the key string of the screen's item map).
  virtual void Initialise(feScreen* screen, const std::string* name);
  feScreen* GetParentScreen() const { return m_screen; }

  virtual void SetFloat(float) {}
  virtual void SetText(const char*) {}
  virtual void SetText(const std::string&) {}
  virtual void SetTextLabel(const std::string&) {}
  virtual float GetFloat() { return 0.0f; }
  virtual const std::string* GetText() const { return nullptr; }
  virtual const std::string* GetTextLabel() const { return nullptr; }
  // An item that is not visible, or disabled, is not active; an item that is not active loses the focus
  // (the screen's default item takes it); an active item is visible.
  virtual void SetFlags(int flags);
  virtual int GetFlags() const { return m_flags; }
  // A focused item is visible, active and enabled.
  virtual void SetFocused(bool focused);
  virtual bool IsFocused() const { return m_focused; }
  bool IsFlags_Disabled() const { return (GetFlags() & c_disabled) != 0; }
  // True on the first load (the count was 0).
  virtual bool LoadResources();
  // True on the last unload (the count reaches 0); an unload with nothing loaded does nothing.
  virtual bool UnloadResources();
  int GetResourceCount() const { return m_resourceCount; }
  virtual void Update(float dt) = 0;
  virtual void Render() = 0;
  virtual void Render_AsFocused() {}
  virtual void Render_AsDisabled() {}
  // The navigation response to the input, or null (an item that is not active never navigates).
  virtual const char* ProcessInput(feInput, fePlayer) { return nullptr; }
  virtual feTransition GetTransition() const { return m_transition; }
  virtual void ExecTransition_MoveIn() {}
  virtual void ExecTransition_Active() {}
  virtual void ExecTransition_MoveOut() {}
  virtual void ExecTransition_Inactive() {}

  // Walks the cycle forward to `t`, running each state's hook; the same state does nothing.
  void SetTransition(feTransition t);

  bool GetRenderSurface() const { return m_renderSurface; }
  bool GetRenderOverlay() const { return m_renderOverlay; }

 protected:
  // x and y with the owning system's video-mode offset added while they are written, so that reading leaves
  // the stored values less the offset.
  void serialisePoint(pkSerialiser& s, float& x, float& y);

 private:
  dbObject* m_dbObject = nullptr;
  feScreen* m_screen = nullptr;
  const std::string* m_name = nullptr;
  bool m_focused = false;
  bool m_renderSurface = false;
  bool m_renderOverlay = false;
  int m_flags = c_visible;
  feTransition m_transition = feTransition_Inactive;
  int m_resourceCount = 0;
};
