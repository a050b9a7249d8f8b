// One enemy type's dismemberment: the name it was asked for under and its "EXPLODE" source (owned).
#pragma once
#include "foundation/support/QOR_String.h"

class gmAnimationSourceDismember;

class gmDismemberSetup {
 public:
  gmDismemberSetup(const qorString& setupName, gmAnimationSourceDismember* setupSource)
      : name(setupName), source(setupSource) {}

  qorString name;
  gmAnimationSourceDismember* source;
};
