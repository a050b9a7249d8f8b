/*
 * Hands out copies of the vegetation types' collision models and clears the shared instance
 * pointer when the collection it names is destroyed.
 */
#include "game/environment/ECO_Collection.h"

#include "collision/PL_CollisionModel.h"

ecoCollection* ecoCollection::s_instance = nullptr;

ecoCollection::ecoCollection() = default;

ecoCollection::~ecoCollection() {
  // Destroying some other collection leaves the current one registered.
  if (s_instance == this) s_instance = nullptr;
}

plCollisionModel* ecoCollection::CloneCollisionModel(int type) const {
  // Types run from 0 to 9; any other number gives null instead of reading outside the array.
  if (type < 0 || type >= c_typeCount || m_types[type].collisionModel == nullptr) return nullptr;
  return m_types[type].collisionModel->CreateCopy();
}
