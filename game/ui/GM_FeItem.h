// An item of a UI screen: a picture, a line of text or a menu entry, with its visibility and focus flags.
// Stand-in: the name and the flag word only; no data, resources, transitions or drawing yet.
#pragma once
#include <string>

class feScreen;

class feItem {
 public:
  // Flag masks.
  static constexpr int c_visible = 1;
  static constexpr int c_active = 2;
  static constexpr int c_disabled = 4;

  feItem() = default;
  virtual ~feItem() = default;
  feItem(const feItem&) = delete;
  feItem& operator=(const feItem&) = delete;

  void Initialise(feScreen* screen, const std::string* name) {
    m_screen = screen;
    m_name = name;
  }
  const std::string* GetName() const { return m_name; }
  feScreen* GetParentScreen() const { return m_screen; }

  virtual void SetFlags(int flags) { m_flags = flags; }
  virtual int GetFlags() const { return m_flags; }

 private:
  feScreen* m_screen = nullptr;
  const std::string* m_name = nullptr;
  int m_flags = c_visible;
};
