// The game's owner of the level's effect services beside the data-driven effects: the render state block
// archive (phase one) and, in phase two, the scene-node side of the level's effects.
#pragma once

class gmMist;
class gmSnowEffect;
class gmRain;
class gmRenderStateBlockArchive;
class gmScheduledObjectArchive;

class gmEffectsManager {
 public:
  gmEffectsManager();
  ~gmEffectsManager();
  gmEffectsManager(const gmEffectsManager&) = delete;
  gmEffectsManager& operator=(const gmEffectsManager&) = delete;

  // The game's one manager: made with phase one at level start, shut down and destroyed at level end.
  static gmEffectsManager* GetInstance() { return s_instance; }
  static void StartupForLevel();
  static void ShutdownForLevel();

  void StartupPhaseOne();
  void StartupPhaseTwo();
  void Update();
  void Shutdown();

  gmRenderStateBlockArchive* GetRenderStateBlockArchive() const { return m_renderStateBlocks; }
  int GetUpdateCount() const { return m_updates; }
  // Made in phase two, deleted at shut-down.
  gmScheduledObjectArchive* GetScheduledObjectArchive() const { return m_scheduledObjects; }
  // The rain node, made in phase two when the level's look has rain, deleted at shut-down.
  gmRain* GetRain() const { return m_rain; }
  // The mist node, made in phase two when the level's look has mist, deleted at shut-down.
  gmMist* GetMist() const { return m_mist; }
  // The snow node, made in phase two when the level's look has snow, updated every frame, deleted at shut-down.
  gmSnowEffect* GetSnow() const { return m_snow; }

 private:
  gmScheduledObjectArchive* m_scheduledObjects = nullptr;
  gmRenderStateBlockArchive* m_renderStateBlocks = nullptr;
  gmSnowEffect* m_snow = nullptr;
  gmRain* m_rain = nullptr;
  gmMist* m_mist = nullptr;
  int m_updates = 0;
  static gmEffectsManager* s_instance;
};
