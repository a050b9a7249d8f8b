/*
 * Gives handlers an empty default, so overriding the hit call is optional.
 */
#include "collision/PL_CollisionSceneDynamic_MessageHandler.h"

plCollisionSceneDynamic_MessageHandler::~plCollisionSceneDynamic_MessageHandler() = default;

void plCollisionSceneDynamic_MessageHandler::HitObject(const plCollisionModelPath&, const plCollisionResult&) {}
