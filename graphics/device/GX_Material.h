// A material: the ambient, diffuse and specular colours, the specular power and a name. The diffuse
// colour's alpha is the material's opacity. The device takes it with SetMaterial; surfaces carry one each.
#pragma once
#include "foundation/support/QOR_String.h"
#include "graphics/device/GX_Color.h"

class gxMaterial {
 public:
  gxColor ambient;
  gxColor diffuse;
  gxColor specular;
  float specularPower = 0.0f;
  qorString name;

  float GetOpacity() const { return diffuse.a; }
  // Reports opacity, diffuse, specular and ambient problems through scene validation (defined with the
  // surface properties, in the scene library).
  void Validate() const;
};

// Black ambient and specular, white diffuse, power 0, no name.
extern const gxMaterial gxMaterialDefault;
