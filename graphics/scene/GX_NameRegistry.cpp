/*
 * Keeps one set of names per category at file level, so callers share the same sets without an
 * object. The member functions reach a category's set through NamesOf, which gives null for an
 * unknown category, while Shutdown clears the sets directly.
 */
#include "graphics/scene/GX_NameRegistry.h"

#include "foundation/support/QOR_String.h"

#include <set>

namespace {

constexpr int kNameRegistryCategories = 2;

std::set<qorString> g_registeredNames[kNameRegistryCategories];

// An unknown category reads as empty and takes no names.
std::set<qorString>* NamesOf(gxNameRegistry::Category category) {
  const int index = static_cast<int>(category);
  return index >= 0 && index < kNameRegistryCategories ? &g_registeredNames[index] : nullptr;
}

}  // namespace

void gxNameRegistry::Startup() {}

void gxNameRegistry::Shutdown() {
  for (std::set<qorString>& names : g_registeredNames) names.clear();
}

void gxNameRegistry::RegisterName(Category category, const char* name) {
  if (std::set<qorString>* names = NamesOf(category); names && name) names->insert(qorString(name));
}

void gxNameRegistry::UnregisterName(Category category, const char* name) {
  if (std::set<qorString>* names = NamesOf(category); names && name) names->erase(qorString(name));
}

bool gxNameRegistry::IsRegisteredName(Category category, const char* name) {
  // Null is tested first because the second test reads a character. An empty name passed to
  // RegisterName does enter the set, but the answer here is still false.
  if (name == nullptr || name[0] == '\0') return false;
  const std::set<qorString>* names = NamesOf(category);
  return names && names->count(qorString(name)) != 0;
}
