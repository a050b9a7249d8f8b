// A boss node: a typed way point with a radius, from a "BossNode" object of the level's creature database.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class dbObject;

enum gmBossNodeType : int {
  BOSSNODE_TYPE_0 = 0,
  BOSSNODE_TYPE_1 = 1,
  BOSSNODE_TYPE_2 = 2,
  BOSSNODE_TYPE_3 = 3,
  BOSSNODE_TYPE_NONE = 4,
};

class gmBossNode {
 public:
  // A field of the wrong type is fatal, naming the object and the field.
  explicit gmBossNode(const dbObject* object);

  mlVector3D m_position = mlVector3DZero;
  float m_radius = 0.0f;
  gmBossNodeType m_type = BOSSNODE_TYPE_NONE;
};
