/*
 * Owns items through a map by name and lists them in order of adding; each item keeps a pointer to
 * its map key, which stays put as others are added.
 */
#include "game/ui/GM_FeScreen.h"

#include "game/ui/GM_FeItem.h"

feScreen::~feScreen() {
  for (auto& entry : m_items) delete entry.second;
}

const char* feScreen::ProcessInput(feInput, fePlayer) {
  return nullptr;
}

void feScreen::AddItem(const std::string& name, feItem* item) {
  auto [at, added] = m_items.emplace(name, item);
  if (!added) {
    delete item;
    return;
  }
  m_renderOrder.push_back(item);
  item->Initialise(this, &at->first);
}

feItem* feScreen::GetItem(const std::string& name) const {
  const auto at = m_items.find(name);
  return at != m_items.end() ? at->second : nullptr;
}
