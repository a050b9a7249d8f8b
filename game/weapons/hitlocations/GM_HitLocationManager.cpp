/*
 * Loads hit-location files on demand, keeps them in one cache and builds actors' collisions from
 * them. FindDatabaseInfo gives the entry whose group CreateHitLocation then reads. Startup has to
 * come before any lookup, and Shutdown frees the entries, so pointers to them must not be used
 * afterwards.
 */
#include "game/weapons/hitlocations/GM_HitLocationManager.h"

#include "animation/AN_AnimationActor.h"
#include "files/PK_Directory.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationDatabaseInfo.h"

gmHitLocationManager* gmHitLocationManager::s_instance = nullptr;

void gmHitLocationManager::Startup() {
  // A second call keeps the running instance and its cache.
  if (s_instance == nullptr) s_instance = new gmHitLocationManager;
}

void gmHitLocationManager::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}

int gmHitLocationManager::GetCachedCount() {
  return s_instance != nullptr ? static_cast<int>(s_instance->m_cache.size()) : 0;
}

gmHitLocationDatabaseInfo* gmHitLocationManager::FindDatabaseInfo(anAnimationActor* animationActor,
                                                                  const qorString& name) {
  if (s_instance == nullptr) return nullptr;
  const qorString key =
      !name.empty() ? name : qorString(c_keyPrefix) + (animationActor != nullptr ? animationActor->GetName() : "");
  // A hit returns the group as it was built for the first actor that asked; its materials and node
  // indices were resolved against that actor, so actors sharing a key need matching nodes.
  for (const auto& info : s_instance->m_cache)
    if (info->GetName() == key) return info.get();

  const qorString path = qorString(c_directory) + key;
  pkDirectory& directory = pkDirectory::Instance();
  // Each path out of here pops this directory again, including the one that reports a bad key.
  directory.Push("\\");
  if (!directory.StaysBelowRoot(path)) {
    directory.Pop();
    qorFatalBadData(path.c_str(), 0, "the hit-location key leaves the data root");
  }
  auto info = std::make_unique<gmHitLocationDatabaseInfo>(key);
  // A file that is not there leaves the database empty: the actor gets no volumes.
  const bool loaded = dbUtil::LoadDatabase(&info->GetDatabase(), path, false, true);
  if (!loaded) info->GetDatabase().Close();
  directory.Pop();
  info->GetGroup().Initialise(info->GetDatabase(), animationActor, path);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmHitLocationManager: \"%s\" %s %d volumes, %d body parts\n", key.c_str(), loaded ? "gives" : "is missing:",
      info->GetGroup().GetCount(), info->GetGroup().GetSubEntityCount()));
  // A missing file is cached too, so later requests for its key do not try to load it again. The
  // entries are held by unique_ptr, so pointers handed out stay valid when the vector grows.
  s_instance->m_cache.push_back(std::move(info));
  return s_instance->m_cache.back().get();
}

gmHitLocationCollisionHelper* gmHitLocationManager::CreateHitLocation(gmActorBase* actor,
                                                                     gmHitLocationDatabaseInfo* info) {
  // The caller owns the result and gives it back through ReleaseHitLocation.
  auto* helper = new gmHitLocationCollisionHelper(actor);
  if (info != nullptr) helper->Create(info->GetGroup());
  return helper;
}

void gmHitLocationManager::ReleaseHitLocation(gmHitLocationCollisionHelper*& collision) {
  delete collision;
  collision = nullptr;
}
