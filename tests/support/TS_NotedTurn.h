// A turn command that notes each call the AI's actions make on it, so that a test reads which turns an action
// starts and stops, and in what order beside the other commands.
#pragma once
#include "game/actors/commands/GM_CommandTurn.h"
#include "game/flow/executor/GM_CallRecord.h"

class tsNotedTurn : public gmCommandTurn {
 public:
  using gmCommandTurn::gmCommandTurn;

  void SnapStop() override {
    if (IsActive()) gmCallRecord::Note("gmCommandTurn::SnapStop");
    gmCommandTurn::SnapStop();
  }
  bool Start(const mlVector3D& target, bool melee, mlVector3D offset) override {
    gmCallRecord::Note("gmCommandTurn::Start");
    return gmCommandTurn::Start(target, melee, offset);
  }
  void Stop() override {
    gmCallRecord::Note("gmCommandTurn::Stop");
    gmCommandTurn::Stop();
  }
  bool StartBasedOnTranslation(const mlVector3D& target, const mlVector3D& offset, bool melee) override {
    gmCallRecord::Note("gmCommandTurn::StartBasedOnTranslation");
    return gmCommandTurn::StartBasedOnTranslation(target, offset, melee);
  }
};
