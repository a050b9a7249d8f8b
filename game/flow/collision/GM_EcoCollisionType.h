// One vegetation type's tree collision: its model, a pool of clones made up front, and its material.
#pragma once

class ecoCollection;
class plCollisionMaterial;
class plCollisionModel;

class gmEcoCollisionType {
 public:
  static constexpr int c_poolSize = 150;

  gmEcoCollisionType() = default;
  ~gmEcoCollisionType();
  gmEcoCollisionType(const gmEcoCollisionType&) = delete;
  gmEcoCollisionType& operator=(const gmEcoCollisionType&) = delete;

  // Takes the type's model and material and makes the pool's clones; a type without a model or material
  // gets none and collides with nothing.
  void Initialise(const ecoCollection& collection, int type, plCollisionMaterial* material);

  // The next clone not in use; null when all are.
  plCollisionModel* TakeClone();
  // Gives a clone in use back (swapping it with the last one in use); fatal for one that is not in use.
  void ReturnClone(plCollisionModel* clone);

  const plCollisionModel* GetPrototype() const { return m_prototype; }
  plCollisionMaterial* GetMaterial() const { return m_material; }
  int GetClonesInUse() const { return m_clonesInUse; }
  int GetPoolCount() const { return m_poolCount; }
  plCollisionModel* GetClone(int i) const { return m_pool[i]; }

 private:
  const plCollisionModel* m_prototype = nullptr;
  plCollisionModel* m_pool[c_poolSize] = {};
  int m_poolCount = 0;
  int m_clonesInUse = 0;
  plCollisionMaterial* m_material = nullptr;
};
