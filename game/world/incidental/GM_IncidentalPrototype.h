// What the records of one kind of prop share: the model drawn, the pre-broken alternative models, the
// collision shapes, a template record and the model's bounds. The scene owns the models and shapes.
#pragma once
#include "game/world/incidental/GM_IncidentalObject.h"
#include "graphics/scene/GX_BoundingBox.h"

#include <string>

class gxSceneNode;
class plCollisionModel;

class gmIncidentalPrototype {
 public:
  static constexpr int c_maxAlternatives = 8;

  std::string name;
  gxSceneNode* scene = nullptr;
  gxSceneNode* alternativeScenes[c_maxAlternatives] = {};
  int alternativeSceneCount = 0;
  gmIncidentalObject templateObject;
  // The template record's "Mass" from the file: what pieces of a record without a body weigh.
  float mass = 0.0f;
  gxBoundingBox bounds{};
  plCollisionModel* collisionModel = nullptr;
  plCollisionModel* alternativeCollisionModels[c_maxAlternatives] = {};
  int alternativeCollisionModelCount = 0;
};
