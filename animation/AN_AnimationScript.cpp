/*
 * Keeps a list of timed events and the controllers that play them. GetController makes a
 * controller and records it, and each change to the events makes every recorded controller build
 * its bindings again. The events belong to the script, while the controllers are only listed: they
 * leave through RemoveController, or are detached when the script goes first.
 */
#include "animation/AN_AnimationScript.h"

#include "animation/AN_AnimationControllerScript.h"
#include "animation/AN_AnimationSourceFactory.h"
#include "animation/AN_DataBlock.h"
#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_Serialise.h"

#include <algorithm>

namespace {

anAnimationSourceFactoryTemplate<anAnimationScript> anAnimationScriptFactoryInstance;

}  // namespace

const qorString& anAnimationScript::TypeName() {
  static const qorString anAnimationSource_ScriptName = "anAnimationScript";
  return anAnimationSource_ScriptName;
}

void anAnimationScript::Startup() {}

anAnimationScript::anAnimationScript(const anAnimationScript& source)
    : anAnimationSource(source), m_length(source.m_length) {
  for (const auto& event : source.m_events) m_events.push_back(std::make_unique<anAnimationScriptEvent>(*event));
}

anAnimationScript::~anAnimationScript() {
  // The loop runs over a copy and the member list is emptied first, so a controller that calls
  // RemoveController while detaching finds nothing to erase and cannot disturb the loop.
  const std::vector<anAnimationControllerScript*> controllers = m_controllers;
  m_controllers.clear();
  for (anAnimationControllerScript* controller : controllers) controller->DetachSource();
}

qorString anAnimationScript::GetAnimatedNodeName(int index) const {
  // Every valid index gives the script's own name; any other gives an empty string.
  return index >= 0 && index < GetAnimatedNodeNameCount() ? GetName() : qorString();
}

anAnimationController* anAnimationScript::GetController(anAnimationActor* actor) {
  auto* controller = new anAnimationControllerScript(this, actor);
  m_controllers.push_back(controller);
  return controller;
}

anAnimationScriptEvent* anAnimationScript::AddEvent(const anAnimationScriptEvent& event) {
  m_events.push_back(std::make_unique<anAnimationScriptEvent>(event));
  RebuildControllers();
  // Events are held by pointer, so the returned address stays valid as the list grows, until
  // RemoveAllEvents.
  return m_events.back().get();
}

void anAnimationScript::RemoveAllEvents() {
  m_events.clear();
  RebuildControllers();
}

void anAnimationScript::RemoveController(anAnimationControllerScript* controller) {
  const auto at = std::find(m_controllers.begin(), m_controllers.end(), controller);
  // A controller that is not in the list is ignored.
  if (at != m_controllers.end()) m_controllers.erase(at);
}

void anAnimationScript::RebuildControllers() {
  for (anAnimationControllerScript* controller : m_controllers) controller->Build();
}

void anAnimationScript::SerialiseData(pkSerialiser& s) {
  // The test reads a global, which must hold the version of the source being serialised at this
  // point.
  if (g_animationSourceBaseDataVersion >= kVersionWithLevelOfDetail) gxSerialiseVersion(s, kVersion, kVersionAtMost);
  // Reading replaces the events instead of adding to them, and the controllers are rebuilt on the
  // empty list before the new events arrive.
  if (s.Input()) RemoveAllEvents();
  const int count = anSerialiseLabelledInt(s, "scriptEventCount:\t", GetEventCount());
  if (s.Input()) anCheckCount(s, count, "scriptEventCount is negative");
  s.TextFormatting("scriptLength:\t");
  s.Serialise(m_length);
  s.TextNewLine();
  s.BeginBlock("script", nullptr);
  if (s.Input()) {
    // Each event is made as its block is read, so a count the block cannot hold stops before anything is
    // made for it. The bindings hold the events' names, so the controllers are built once all are read.
    for (int i = 0; i < count; ++i) {
      anCheckItem(s, "script holds fewer events than scriptEventCount");
      m_events.push_back(std::make_unique<anAnimationScriptEvent>());
      m_events.back()->SerialiseData(s);
      s.TextNewLine();
    }
    RebuildControllers();
  } else {
    for (const auto& event : m_events) {
      event->SerialiseData(s);
      s.TextNewLine();
    }
  }
  s.EndBlock("script");
}
