/*
 * Publishes the newest generator through s_instance; destroying one resets the pointer to null.
 */
#include "foundation/maths/ML_Random.h"

mlRandom* mlRandom::s_instance = nullptr;

mlRandom::mlRandom() {
  s_instance = this;
}

mlRandom::~mlRandom() {
  s_instance = nullptr;
}
