/*
 * Keeps the first occlusion map in step with the observer's cell. Update fetches the cell, and
 * UpdateObserverVolume shows the old cell's list and hides the new one's.
 */
#include "game/render/scenes/GM_OcclusionManager.h"

#include "game/render/cameras/GM_ObserverVolumeManager.h"
#include "game/render/scenes/GM_OcclusionMap.h"
#include "graphics/scene/GX_SceneNode.h"

gmOcclusionManager* gmOcclusionManager::s_instance = nullptr;

void gmOcclusionManager::Startup() {
  if (s_instance == nullptr) s_instance = new gmOcclusionManager;
}

void gmOcclusionManager::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}

void gmOcclusionManager::SetMode(int mode) {
  // Any value other than 0 counts as on.
  if (s_instance != nullptr) s_instance->ChangeMode(mode == 0 ? gmOcclusionMode_Off : gmOcclusionMode_On);
}

int gmOcclusionManager::GetMode() {
  return s_instance != nullptr ? s_instance->m_mode : 0;
}

void gmOcclusionManager::ChangeMode(gmOcclusionMode mode) {
  if (mode == m_mode) return;
  m_mode = mode;
  gmOcclusionMap* map = gmOcclusionMap::s_firstInstance;
  if (map == nullptr) {
    // Without a map there is nothing to switch, so the mode falls back to off.
    m_mode = gmOcclusionMode_Off;
    return;
  }
  if (m_currentCell != c_noCell) {
    if (mode == gmOcclusionMode_Off) {
      map->SetVisible(m_currentCell, true);
      // Forgetting the cell makes the next Update after switching on see a difference. If cell 5
      // was applied, 5 then differs from 0xFFFF and its list is hidden again.
      m_currentCell = c_noCell;
    } else {
      map->SetVisible(m_currentCell, false);
    }
  }
}

void gmOcclusionManager::Update() {
  if (m_mode == gmOcclusionMode_Off) return;
  if (const gmObserverVolumeManager* volumes = gmObserverVolumeManager::s_instance)
    UpdateObserverVolume(volumes->GetCurrentCell());
}

void gmOcclusionManager::UpdateObserverVolume(std::uint16_t cell) {
  if (m_mode == gmOcclusionMode_Off || cell == m_currentCell) return;
  gmOcclusionMap* map = gmOcclusionMap::s_firstInstance;
  if (map == nullptr) return;
  // Showing comes before hiding so that a node in both lists ends up hidden.
  if (m_currentCell != c_noCell) map->SetVisible(m_currentCell, true);
  if (cell != c_noCell) map->SetVisible(cell, false);
  m_currentCell = cell;
  // Runs after the switch because showing the old cell's list may have set the draw flag of an
  // occluder again.
  for (gxSceneNode* occluder : m_occluders)
    if (occluder != nullptr) occluder->SetFlags(occluder->GetFlags() & ~0x1u);
}
