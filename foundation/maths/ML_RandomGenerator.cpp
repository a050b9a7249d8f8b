/*
 * Anchors the virtual destructor, so deleting through a base pointer reaches derived destructors.
 */
#include "foundation/maths/ML_RandomGenerator.h"

mlRandomGenerator::~mlRandomGenerator() = default;
