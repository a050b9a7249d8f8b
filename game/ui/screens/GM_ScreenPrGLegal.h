// The intro's legal screen: the region's legal text and the rating image over its background.
#pragma once
#include "game/ui/framework/FE_FactoryMethod.h"
#include "game/ui/screens/GM_ScreenBG.h"

class gmScreenPrGLegal : public gmScreenBG {
 public:
  static constexpr char Type[] = "GMScreenPrGLegal";
  static constexpr char c_legalTextUSA[] = "LegalText_USA";
  static constexpr char c_legalTextEurope[] = "LegalText_Europe";
  static constexpr char c_ratingImage[] = "ESRBRating";
  // The localisation's region that shows the USA text; every other region shows the European one.
  static constexpr int c_regionUSA = 1;

  ~gmScreenPrGLegal() override = default;
  const char* GetType() const override { return Type; }
  // The base's resources; then the region's legal text and the rating image lose flag 1.
  void LoadResources() override;
};

using gmScreenPrGLegalFactoryMethod = feFactoryMethod<gmScreenPrGLegal, feScreen>;
