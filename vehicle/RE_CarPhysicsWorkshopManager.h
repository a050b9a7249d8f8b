// Owns the workshops: the players' first, each with three stored handlings and handling 1 applied.
#pragma once

class reCarPhysicsWorkshop;

class reCarPhysicsWorkshopManager {
 public:
  reCarPhysicsWorkshopManager(int playerCount, int otherCount);
  ~reCarPhysicsWorkshopManager();
  reCarPhysicsWorkshopManager(const reCarPhysicsWorkshopManager&) = delete;
  reCarPhysicsWorkshopManager& operator=(const reCarPhysicsWorkshopManager&) = delete;

  static reCarPhysicsWorkshopManager* GetInstance() { return s_instance; }

  // Workshop i, the players' first; fatal, naming the index, outside them all.
  reCarPhysicsWorkshop* GetPlayerWorkshop(int i);
  int GetWorkshopCount() const { return m_workshopCount; }

 private:
  int m_playerWorkshopCount;
  int m_workshopCount;
  reCarPhysicsWorkshop* m_workshops;

  static reCarPhysicsWorkshopManager* s_instance;
};
