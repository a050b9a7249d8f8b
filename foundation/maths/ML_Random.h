// The program's one global range generator, reachable through s_instance while it lives.
#pragma once
#include "foundation/maths/ML_RandomGeneratorRange.h"

class mlRandom : public mlRandomGeneratorRange {
 public:
  // Seed 1234; becomes s_instance.
  mlRandom();
  // Clears s_instance.
  ~mlRandom() override;

  mlRandom(const mlRandom&) = delete;
  mlRandom& operator=(const mlRandom&) = delete;

  static mlRandom* s_instance;
};
