#include "game/effects/GM_ScheduledObjectArchive.h"

gmScheduledObjectArchive* gmScheduledObjectArchive::s_instance = nullptr;

void gmScheduledObjectArchive::Startup() {
  if (s_instance == nullptr) s_instance = new gmScheduledObjectArchive;
}

void gmScheduledObjectArchive::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}

gmScheduledObject* gmScheduledObjectArchive::Create(gmScheduledObject::CreationMethod method) {
  gmScheduledObject* object = method != nullptr ? method() : nullptr;
  if (object != nullptr) m_objects.emplace_back(object);
  return object;
}

gmScheduledObject* gmScheduledObjectArchive::FindFirstObject(gmScheduledObject::CreationMethod method) const {
  for (const auto& object : m_objects)
    if (object->GetCreationMethod() == method) return object.get();
  return nullptr;
}
