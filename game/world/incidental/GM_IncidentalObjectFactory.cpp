/*
 * Builds streamlined objects by looking up a maker function under a class name and calling it. The
 * table is on the heap from Startup to Shutdown; a RegisterClass call outside that span is
 * silently dropped, so makers are registered after Startup and before the first CreateInstance.
 */
#include "game/world/incidental/GM_IncidentalObjectFactory.h"

std::map<std::string, gmIncidentalObjectFactory::Maker>* gmIncidentalObjectFactory::s_makers = nullptr;

void gmIncidentalObjectFactory::Startup() {
  if (s_makers == nullptr) s_makers = new std::map<std::string, Maker>;
}

void gmIncidentalObjectFactory::Shutdown() {
  delete s_makers;
  s_makers = nullptr;
}

void gmIncidentalObjectFactory::RegisterClass(const std::string& name, Maker maker) {
  if (s_makers != nullptr) (*s_makers)[name] = maker;
}

gmIncidentalObjectStreamlined* gmIncidentalObjectFactory::CreateInstance(const std::string& name, dbObject* object,
                                                                        gmIncidentalScene& scene) {
  if (s_makers == nullptr || object == nullptr) return nullptr;
  const auto found = s_makers->find(name);
  return found != s_makers->end() ? found->second(object, scene) : nullptr;
}
