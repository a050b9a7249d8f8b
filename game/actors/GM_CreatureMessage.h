// A message from one creature to another.
#pragma once

class gmCreatureBase;

class gmCreatureMessage {
 public:
  enum Type : int {
    Type_DescendantDying = 0,
    Type_ChildDied = 1,
    Type_Activate = 2,
  };
  Type type = Type_DescendantDying;
  gmCreatureBase* sender = nullptr;
};
