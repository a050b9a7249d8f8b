/*
 * Builds one set of objects for each table row that its rule admits, owns the objects until the
 * archive is destroyed, and runs them. Each set's running count, fed by the objects' Begin and
 * End, lets the per-frame passes skip a set with nothing running; inside a set each object's own
 * state decides. Objects report back by set index through the static instance, so the indices must
 * stay valid: sets are added only in Build and removed only in the destructor.
 */
#include "game/effects/GM_ScheduledObjectArchive.h"

#include "game/effects/GM_EffectsObjectCreationRule_Episode.h"
#include "game/effects/decals/GM_SnowFootstepAttachment.h"
#include "game/effects/decals/GM_SnowTreads2Attachment.h"
#include "game/effects/decals/GM_SnowTreadsAttachment.h"
#include "game/weapons/impacts/GM_DirtImpactAttachment.h"
#include "game/weapons/impacts/GM_MetalImpactAttachment.h"
#include "game/weapons/impacts/GM_RockImpactAttachment.h"

namespace gmScheduledObjectArchiveImpl {
// The snow footprints exist in the episodes with snow only.
const gmEffectsObjectCreationRule_Episode s_episode1(1);
const gmEffectsObjectCreationRule_Episode s_episode4(4);
const gmEffectsObjectCreationRule_Episode s_episode6(6);
}  // namespace gmScheduledObjectArchiveImpl

const gmScheduledObjectDistributionEntry s_gmDefaultScheduledObjectDistribution[] = {
    {&gmSnowFootstepAttachment::CreationMethod, 1, nullptr, nullptr, &gmScheduledObjectArchiveImpl::s_episode1},
    {&gmSnowFootstepAttachment::CreationMethod, 1, nullptr, nullptr, &gmScheduledObjectArchiveImpl::s_episode4},
    {&gmSnowFootstepAttachment::CreationMethod, 1, nullptr, nullptr, &gmScheduledObjectArchiveImpl::s_episode6},
    {&gmSnowTreadsAttachment::CreationMethod, 1, nullptr, nullptr, nullptr},
    {&gmSnowTreads2Attachment::CreationMethod, 1, nullptr, nullptr, nullptr},
    {&gmRockImpactAttachment::CreationMethod, 1, nullptr, nullptr, nullptr},
    {&gmDirtImpactAttachment::CreationMethod, 1, nullptr, nullptr, nullptr},
    {&gmMetalImpactAttachment::CreationMethod, 1, nullptr, nullptr, nullptr},
};
const int s_gmDefaultScheduledObjectDistributionCount = static_cast<int>(
    sizeof(s_gmDefaultScheduledObjectDistribution) / sizeof(s_gmDefaultScheduledObjectDistribution[0]));

gmScheduledObjectArchive* gmScheduledObjectArchive::s_instance = nullptr;

gmScheduledObjectArchive::gmScheduledObjectArchive() {
  Build(s_gmDefaultScheduledObjectDistribution, s_gmDefaultScheduledObjectDistributionCount);
}

gmScheduledObjectArchive::gmScheduledObjectArchive(const gmScheduledObjectDistributionEntry* table, int count) {
  Build(table, count);
}

void gmScheduledObjectArchive::Build(const gmScheduledObjectDistributionEntry* table, int count) {
  s_instance = this;
  m_sets.reserve(static_cast<std::size_t>(s_gmDefaultScheduledObjectDistributionCount));
  for (int row = 0; row < count; ++row) {
    const gmScheduledObjectDistributionEntry& entry = table[row];
    if (entry.rule != nullptr && !(*entry.rule)()) continue;
    Set set;
    // A negative count is taken as 0 here, since the cast would turn it into a huge size; the loop
    // below then makes nothing.
    set.objects.reserve(static_cast<std::size_t>(entry.count > 0 ? entry.count : 0));
    set.creationMethod = entry.creationMethod;
    set.renderBegin = entry.renderBegin;
    set.renderEnd = entry.renderEnd;
    // The index is the set's place in m_sets, not the table row, because refused rows take no
    // place: if just one of the first three default rows is admitted, row 3 becomes set 1.
    const int index = static_cast<int>(m_sets.size());
    for (int i = 0; i < entry.count; ++i) {
      gmScheduledObject* object = entry.creationMethod();
      // The index arrives after construction, so a Begin made inside the creation method would set
      // the state but go uncounted.
      object->SetSetIndex(index);
      set.objects.push_back(object);
    }
    m_sets.push_back(std::move(set));
  }
  SetFlags(GetFlags() | kNodeRenderable);
  SetDisplayListIndex(c_displayList);
}

// The objects are deleted while the instance and the sets still stand, so one that calls End as it
// is destroyed still finds its count.
gmScheduledObjectArchive::~gmScheduledObjectArchive() {
  for (Set& set : m_sets)
    for (gmScheduledObject* object : set.objects) delete object;
  if (s_instance == this) s_instance = nullptr;
  m_sets.clear();
}

// Rows may share a creation method, as the footprint rows do; the first matching set decides, and
// if it is empty the answer is null without looking further.
gmScheduledObject* gmScheduledObjectArchive::FindFirstObject(gmScheduledObject::CreationMethod method) const {
  for (const Set& set : m_sets)
    if (set.creationMethod == method) return set.objects.empty() ? nullptr : set.objects.front();
  return nullptr;
}

void gmScheduledObjectArchive::AddToRunningCount(int setIndex, int delta) {
  if (setIndex >= 0 && setIndex < static_cast<int>(m_sets.size()))
    m_sets[static_cast<std::size_t>(setIndex)].runningCount += delta;
}

void gmScheduledObjectArchive::Update() {
  for (const Set& set : m_sets) {
    // The count is read as the loop reaches the set, so an object begun by an earlier set's update
    // is itself updated in the same pass.
    if (set.runningCount <= 0) continue;
    for (gmScheduledObject* object : set.objects)
      if (object->GetState() == gmScheduledObject::c_stateRunning) object->Update();
  }
}

void gmScheduledObjectArchive::Cull() {
  gxSceneNode::Cull();
  for (const Set& set : m_sets) {
    if (set.runningCount <= 0) continue;
    for (gmScheduledObject* object : set.objects)
      if (object->GetState() == gmScheduledObject::c_stateRunning) object->Cull();
  }
}

void gmScheduledObjectArchive::Render() {
  for (const Set& set : m_sets) {
    if (set.runningCount <= 0) continue;
    // The two optional hooks bracket the whole set, not each object, and neither is called for a
    // set with nothing running.
    if (set.renderBegin != nullptr) set.renderBegin();
    for (gmScheduledObject* object : set.objects)
      if (object->GetState() == gmScheduledObject::c_stateRunning) object->Render();
    if (set.renderEnd != nullptr) set.renderEnd();
  }
}
