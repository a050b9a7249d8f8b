#include "game/effects/GM_ScheduledObjectArchive.h"

#include "game/effects/GM_SnowFootstepAttachment.h"
#include "game/effects/GM_SnowTreads2Attachment.h"
#include "game/effects/GM_SnowTreadsAttachment.h"
#include "game/weapons/GM_DirtImpactAttachment.h"
#include "game/weapons/GM_MetalImpactAttachment.h"
#include "game/weapons/GM_RockImpactAttachment.h"

namespace gmScheduledObjectArchiveImpl {
// A row of the distribution table: one object made by `method`, in every level (`episode` -1) or only in the
// levels of one episode.
struct Row {
  gmScheduledObject::CreationMethod method;
  int episode;
};
constexpr int c_everyEpisode = -1;
const Row c_distribution[] = {
    {&gmSnowFootstepAttachment::CreationMethod, 1},
    {&gmSnowFootstepAttachment::CreationMethod, 4},
    {&gmSnowFootstepAttachment::CreationMethod, 6},
    {&gmSnowTreadsAttachment::CreationMethod, c_everyEpisode},
    {&gmSnowTreads2Attachment::CreationMethod, c_everyEpisode},
    {&gmRockImpactAttachment::CreationMethod, c_everyEpisode},
    {&gmDirtImpactAttachment::CreationMethod, c_everyEpisode},
    {&gmMetalImpactAttachment::CreationMethod, c_everyEpisode},
};
}  // namespace gmScheduledObjectArchiveImpl

gmScheduledObjectArchive* gmScheduledObjectArchive::s_instance = nullptr;

void gmScheduledObjectArchive::Startup() {
  if (s_instance == nullptr) s_instance = new gmScheduledObjectArchive;
}

std::vector<gmScheduledObject::CreationMethod> gmScheduledObjectArchive::Distribution(int episode) {
  using namespace gmScheduledObjectArchiveImpl;
  std::vector<gmScheduledObject::CreationMethod> methods;
  for (const Row& row : c_distribution)
    if (row.episode == c_everyEpisode || row.episode == episode) methods.push_back(row.method);
  return methods;
}

void gmScheduledObjectArchive::StartupForLevel(int episode) {
  // A level's archive is made once, at its start.
  if (s_instance != nullptr) return;
  Startup();
  for (gmScheduledObject::CreationMethod method : Distribution(episode)) s_instance->Create(method);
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

void gmScheduledObjectArchive::Update(float timeStep) {
  for (const auto& object : m_objects) object->Update(timeStep);
}

void gmScheduledObjectArchive::Render() {
  for (const auto& object : m_objects) object->Render();
}
