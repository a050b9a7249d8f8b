/*
 * Builds all workshops in one array, the players' first, and gives just the players' stored
 * handlings.
 */
#include "vehicle/RE_CarPhysicsWorkshopManager.h"

#include "foundation/support/QOR_FatalError.h"
#include "vehicle/RE_CarPhysicsWorkshop.h"

#include <string>

reCarPhysicsWorkshopManager* reCarPhysicsWorkshopManager::s_instance = nullptr;

reCarPhysicsWorkshopManager::reCarPhysicsWorkshopManager(int playerCount, int otherCount)
    : m_playerWorkshopCount(playerCount), m_workshopCount(playerCount + otherCount) {
  s_instance = this;
  m_workshops = new reCarPhysicsWorkshop[m_workshopCount];
  for (int i = 0; i < m_playerWorkshopCount; ++i) {
    m_workshops[i].CreateStoredHandlings();
    // The constructor leaves handling 3, which has no slot among the three stored ones; 1 does.
    m_workshops[i].SetToDefaultCarHandling(1);
  }
}

reCarPhysicsWorkshopManager::~reCarPhysicsWorkshopManager() {
  if (s_instance == this) s_instance = nullptr;
  delete[] m_workshops;
}

reCarPhysicsWorkshop* reCarPhysicsWorkshopManager::GetPlayerWorkshop(int i) {
  // The bound is the whole array, so indexes past the players reach the other workshops.
  if (i < 0 || i >= m_workshopCount) {
    qorFatalError(("workshop " + std::to_string(i) + " does not exist").c_str());
    qorFatalErrorMinimal();
  }
  return &m_workshops[i];
}
