// The base of the library's seeded generators; it has no operation of its own beyond the destructor.
#pragma once

class mlRandomGenerator {
 public:
  virtual ~mlRandomGenerator();
};
