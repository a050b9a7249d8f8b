// The maker of one streamlined class: a new object of the class built from the database object and the scene.
#pragma once
#include "files/data/DB_Object.h"

class gmIncidentalObjectStreamlined;
class gmIncidentalScene;

template <typename T>
class gmIncidentalObjectMakerTemplate {
 public:
  static gmIncidentalObjectStreamlined* CreateInstance(dbObject* object, gmIncidentalScene& scene) {
    return new T(*object, scene);
  }
};
