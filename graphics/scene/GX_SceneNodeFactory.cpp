/*
 * Registration has two stages, because static initialisers run before the maps exist. Static
 * registrations collect in a list that outlives the maps, and start-up replays it into one map
 * from name to creator and another from type to name. Creating by name and finding a type's name
 * read those maps, and give null or an empty string while the factory is not started.
 */
#include "graphics/scene/GX_SceneNodeFactory.h"

#include "foundation/support/QOR_FatalError.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace gxSceneNodeFactoryInternal {

struct StaticClassRegistration {
  const char* name;
  const std::type_info* type;
  gxSceneNodeCreator creator;
};

// Filled by static initialisers, so it lives in a function-local table; it is never freed.
std::vector<StaticClassRegistration>& StaticClassVector() {
  static std::vector<StaticClassRegistration>* s_staticClassVector = [] {
    auto* list = new std::vector<StaticClassRegistration>;
    list->reserve(32);
    return list;
  }();
  return *s_staticClassVector;
}

// Orders by type name instead of address, so two type_info objects with the same name count as one
// key.
struct TypeInfoOrder {
  bool operator()(const std::type_info* a, const std::type_info* b) const {
    return std::strcmp(a->name(), b->name()) < 0;
  }
};

struct InternalData {
  std::map<std::string, gxSceneNodeCreator> classes;
  std::map<const std::type_info*, std::string, TypeInfoOrder> types;
};

InternalData* s_data = nullptr;

template <class Map, class Key>
void CheckRoom(const Map& map, const Key& key, const char* what) {
  // Only a new key can overflow: with 100 entries a name already present still passes, while a
  // 101st is fatal.
  if (map.size() >= static_cast<std::size_t>(gxSceneNodeFactory::kMaximumEntries) && map.find(key) == map.end()) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gxSceneNodeFactory: the %s map is full (%d entries)\n",
                                                                what, gxSceneNodeFactory::kMaximumEntries));
    qorFatalErrorMinimal();
  }
}

}  // namespace gxSceneNodeFactoryInternal

using namespace gxSceneNodeFactoryInternal;

int gxSceneNodeClassRegistration::s_instanceCount = 0;

gxSceneNodeClassRegistration::gxSceneNodeClassRegistration(const char* name, const std::type_info& type,
                                                           gxSceneNodeCreator creator) {
  // The list keeps the `name` pointer itself, so the string must still exist at each later
  // start-up; a literal does.
  StaticClassVector().push_back({name, &type, creator});
  ++s_instanceCount;
}

void gxSceneNodeFactory::Startup() {
  // A second start-up begins from empty maps: static registrations return from the list, but
  // classes registered by direct calls are lost.
  delete s_data;
  s_data = new InternalData;
  for (const StaticClassRegistration& registration : StaticClassVector()) {
    RegisterClass(registration.name, *registration.type, registration.creator);
  }
}

void gxSceneNodeFactory::Shutdown() {
  delete s_data;
  s_data = nullptr;
}

bool gxSceneNodeFactory::IsStarted() {
  return s_data != nullptr;
}

void gxSceneNodeFactory::RegisterClass(const char* name, const std::type_info& type, gxSceneNodeCreator creator) {
  // Outside the span from start-up to shutdown a registration is silently ignored.
  if (s_data == nullptr || name == nullptr) return;
  CheckRoom(s_data->classes, std::string(name), "class name");
  CheckRoom(s_data->types, &type, "type");
  s_data->classes[name] = creator;
  // With one type under two names, both names create it, but the type reports the later one.
  s_data->types[&type] = name;
}

void gxSceneNodeFactory::UnregisterClass(const char* name) {
  if (s_data == nullptr || name == nullptr) return;
  s_data->classes.erase(name);
}

gxSceneNode* gxSceneNodeFactory::CreateInstance(const char* name) {
  if (s_data == nullptr || name == nullptr) return nullptr;
  const auto found = s_data->classes.find(name);
  if (found == s_data->classes.end() || found->second == nullptr) return nullptr;
  return found->second();
}

qorString gxSceneNodeFactory::FindTypeClassName(const std::type_info& type) {
  if (s_data == nullptr) return qorString();
  const auto found = s_data->types.find(&type);
  return found == s_data->types.end() ? qorString() : qorString(found->second.c_str());
}
