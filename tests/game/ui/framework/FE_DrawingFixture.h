// A UI system drawing on the tests' recording device, with one screen "S", the fonts of "/fonts" and a
// texture archive of the test's kind. Header-only.
#pragma once
#include "graphics/device/GX_FontManager.h"
#include "tests/game/ui/framework/FE_TestUI.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace feTest {

template <class Archive>
class DrawingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    gxxFontManager::Startup("/fonts", true);
    system.SetDevice(&device);
    screen = system.CreateScreenType("Screen");
    system.AddScreen("S", screen);
  }
  void TearDown() override {
    system.DeleteAllScreens();
    gxxFontManager::Shutdown();
    gxxFontManager::Startup("", true);
  }
  // A new item of the screen, named `name`.
  template <class Item>
  Item* Add(const std::string& name) {
    auto* item = new Item;
    item->Initialise(screen, screen->AddItem(name, item));
    return item;
  }
  Factories factories;
  tsRecordingDevice device;
  std::unique_ptr<Archive> archive = std::make_unique<Archive>();
  feSystem system{&factories.items, &factories.screens};
  feScreen* screen = nullptr;
};

}  // namespace feTest
