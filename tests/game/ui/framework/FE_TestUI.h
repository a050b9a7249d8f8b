// What the UI framework's tests share: an item that records its hooks, factories holding the library's
// classes and the test item, and UI data read or written through the block serialiser. Header-only.
#pragma once
#include "game/ui/framework/FE_Factory.h"
#include "game/ui/framework/FE_Item.h"
#include "game/ui/framework/FE_ItemActive.h"
#include "game/ui/framework/FE_ItemActiveText.h"
#include "game/ui/framework/FE_ItemImage.h"
#include "game/ui/framework/FE_ItemText.h"
#include "game/ui/framework/FE_Screen.h"
#include "game/ui/framework/FE_System.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace feTest {

// An active item that writes each hook, update and draw to a shared log as "<name>:<what>".
class LogItem : public feItemActive {
 public:
  static constexpr char Type[] = "TestLogItem";
  static inline std::vector<std::string>* s_log = nullptr;

  const char* GetType() const override { return Type; }
  void Update(float) override { Note("Update"); }
  void Render() override { Note("Render"); }
  void ExecTransition_MoveIn() override { Note("MoveIn"); }
  void ExecTransition_Active() override { Note("Active"); }
  void ExecTransition_MoveOut() override { Note("MoveOut"); }
  void ExecTransition_Inactive() override { Note("Inactive"); }

  // Sets one response (input 1 to 6; empty: none), through the class's serialised form.
  void SetResponse(feInput input, const std::string& response) {
    ts::SerialiserWriter out(true);
    for (feInput i = feInput_Up; i <= feInput_Cancel; ++i) {
      const char* kept = GetResponse(i);
      out.String(i == input ? response : kept != nullptr ? kept : "");
    }
    ts::SerialiserReader in(out.Bytes(), true);
    serialiseResponses(*in);
  }

 private:
  void Note(const char* what) {
    if (s_log != nullptr) s_log->push_back((GetName() != nullptr ? *GetName() : std::string("?")) + ":" + what);
  }
};

// A screen that writes its hooks to the same log.
class LogScreen : public feScreen {
 public:
  static constexpr char Type[] = "TestLogScreen";
  const char* GetType() const override { return Type; }
  void ExecTransition_MoveIn() override { Note("MoveIn"); }
  void ExecTransition_Active() override { Note("Active"); }
  void ExecTransition_MoveOut() override { Note("MoveOut"); }
  void ExecTransition_Inactive() override { Note("Inactive"); }
  void Update(float dt) override {
    Note("Update");
    feScreen::Update(dt);
  }
  void Render() override {
    Note("Render");
    feScreen::Render();
  }

 private:
  void Note(const char* what) {
    if (LogItem::s_log != nullptr) LogItem::s_log->push_back("screen " + *GetName() + ":" + what);
  }
};

// The library's classes and the test classes, as a game registers its own.
struct Factories {
  Factories() {
    items.Register<feItemImage>();
    items.Register<feItemText>();
    items.Register<feItemActiveText>();
    items.Register<LogItem>();
    screens.Register<feScreen>();
    screens.Register<LogScreen>();
  }
  feFactory<feItem> items;
  feFactory<feScreen> screens;
};

// A screen of the system with log items named as given, in that order (the first is the default focus).
inline feScreen* AddLogScreen(feSystem& system, const std::string& name, const std::vector<std::string>& items,
                              float moveIn = 0.0f, float moveOut = 0.0f) {
  feScreen* screen = system.CreateScreenType(LogScreen::Type);
  system.AddScreen(name, screen);
  for (const std::string& item : items) {
    feItem* made = system.CreateItemType(LogItem::Type);
    made->Initialise(screen, screen->AddItem(item, made));
  }
  if (!items.empty()) screen->SetDefaultFocusedItemName(items.front());
  screen->SetSpeeds(moveIn, moveOut);
  return screen;
}

// A system over the factories, its log items writing to `log`.
class SystemFixture : public ::testing::Test {
 protected:
  void SetUp() override { LogItem::s_log = &log; }
  void TearDown() override { LogItem::s_log = nullptr; }
  std::vector<std::string> log;
  Factories factories;
  feSystem system{&factories.items, &factories.screens};
};

inline LogItem* Item(feScreen* screen, const std::string& name) {
  return dynamic_cast<LogItem*>(screen->GetItem(name));
}

// The system written in the serialised form.
inline std::string Write(feSystem& system, bool binary) {
  tsWritingSerialiser out(binary);
  system.Serialise(out);
  return out.Bytes();
}

// Reads UI data of either form into the system.
inline void Read(feSystem& system, const std::string& bytes, bool binary) {
  ts::SerialiserReader in(bytes, binary);
  system.LoadFromSerialiser(*in);
}

}  // namespace feTest
