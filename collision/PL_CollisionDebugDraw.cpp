/*
 * Holds the pointer to the registered drawer, null until one is installed.
 */
#include "collision/PL_CollisionDebugDraw.h"

plCollisionDebugDraw* plCollisionDebugDraw::s_instance = nullptr;

plCollisionDebugDraw::~plCollisionDebugDraw() = default;
