// A sample-disc effect read from its text form (data/effects/NAME.fxt of the checkout) through the game's
// own classes, asked for with the actual list its caller gives; its current configuration's components. The
// component types must be registered (an effect system running). Header-only.
#pragma once
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_SerialiserReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

struct tsDiscEffectFile {
  tsDiscEffectFile(const char* file, const char* name, const gmParameterDescription* actual) {
    const std::string text = ts::SampleDataFile(std::string("effects/") + file);
    EXPECT_FALSE(text.empty()) << file;
    effect = std::make_unique<gmDataDrivenEffect>(name, actual, false);
    ts::SerialiserReader reader(text, false);
    effect->SerialiseCurrentConfig(*reader);
    if (const auto* list = effect->GetCurrentComponentList()) components = *list;
    component = components.empty() ? nullptr : components.front();
  }
  std::unique_ptr<gmDataDrivenEffect> effect;
  std::vector<gmDataDrivenEffectComponent*> components;
  // The first component; null without one.
  gmDataDrivenEffectComponent* component = nullptr;
};
