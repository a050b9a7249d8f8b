#include "shell/SH_Random.h"

#include "shell/SH_RandomGenerator.h"

shRandom* shRandom::s_instance = nullptr;

shRandom::shRandom() : m_generator(new shRandomGenerator) {
  s_instance = this;
}

shRandom::~shRandom() {
  if (s_instance == this) {
    s_instance = nullptr;
  }
  delete m_generator;
}
