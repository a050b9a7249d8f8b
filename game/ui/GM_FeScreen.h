// One page of the UI: a named set of items, the navigation input and the screen's resources.
// Stand-in: items by name and the operations the game's screens override; no transitions, focus or drawing.
#pragma once
#include <deque>
#include <map>
#include <string>

class feItem;

// Navigation commands: 0 none, 1 up, 2 down, 3 left, 4 right, 5 select, 6 cancel.
using feInput = int;
using fePlayer = int;

class feScreen {
 public:
  feScreen() = default;
  // Deletes the screen's items.
  virtual ~feScreen();
  feScreen(const feScreen&) = delete;
  feScreen& operator=(const feScreen&) = delete;

  virtual const char* GetType() const { return "Screen"; }
  virtual void LoadResources() {}
  virtual void UnloadResources() {}
  // The command the input leads to ("%Name" or "$Name" changes screen), or null.
  virtual const char* ProcessInput(feInput input, fePlayer player);

  // The screen takes the item; a name it holds already keeps its first item (the new one is deleted).
  void AddItem(const std::string& name, feItem* item);
  // Null when the screen has no item of that name.
  feItem* GetItem(const std::string& name) const;

 private:
  std::map<std::string, feItem*> m_items;
  std::deque<feItem*> m_renderOrder;
};
