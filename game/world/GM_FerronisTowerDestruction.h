// One running destruction of a tower: the tower, its model, the seconds since it began and the way its
// pieces are drawn (null while the record is idle).
#pragma once

class gmFerronisTowerManager;
class gmFerronisTowerModel;
class mlMatrix3x4;
struct gmFerronisTower;

enum gmTowerDestructionType : int {
  gmTowerDestructionType_None = 0,
  gmTowerDestructionType_SuckUp = 1,
  gmTowerDestructionType_Topple = 2,
};

class gmFerronisTowerDestruction {
 public:
  using CullOperation = void (gmFerronisTowerManager::*)(gmFerronisTowerDestruction& record,
                                                         const mlMatrix3x4& parent);

  // Starts the record at time 0 with the operation of the type (none for type 0).
  void Set(gmFerronisTower* tower, const gmFerronisTowerModel* model, gmTowerDestructionType type);
  // Idle again: everything cleared.
  void Clear();
  bool IsIdle() const { return tower == nullptr; }

  gmFerronisTower* tower = nullptr;
  const gmFerronisTowerModel* model = nullptr;
  float time = 0.0f;
  CullOperation cullOperation = nullptr;
};
