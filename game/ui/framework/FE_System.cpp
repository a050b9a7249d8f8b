/*
 * Keeps a UI's screens by name and moves between them. Screens and items come from a data-object
 * file or a serialised block, and the factories turn type names into objects. Input goes to the
 * active screen, whose answer may become a screen change, a pop of the saved states or an exit. A
 * change takes effect at once or parks its target in m_pending; Update must then keep running, as
 * it is what notices that the old screen is Inactive and brings the parked one in.
 */
#include "game/ui/framework/FE_System.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/ui/framework/FE_Screen.h"
#include "graphics/device/GX_TextureArchive.h"

#include <vector>

namespace {

// The object's type, or an ancestor of its type in the dictionaries, carries the name.
bool TypeReaches(const dbObject* object, const char* name) {
  // The dictionary entry for the type is asked first; with no entry, or one that does not reach
  // the name, the object's own test decides.
  const qorString wanted(name);
  if (const dbObject* type = dbDictionaryManager::GetObject(object->GetTypeName())) {
    if (type->IsOfType(wanted)) return true;
  }
  return object->IsOfType(wanted);
}

// Does not return, so callers go on to use the pointer they have just tested without an else
// branch.
[[noreturn]] void FatalData(const std::string& path, const std::string& fault) {
  qorFatalBadData(path.c_str(), 0, fault.c_str());
}

}  // namespace

feSystem::feSystem(feFactory<feItem>* items, feFactory<feScreen>* screens)
    : m_itemFactory(items), m_screenFactory(screens) {}

feSystem::~feSystem() {
  DeleteAllScreens();
  delete m_database;
}

void feSystem::GetVersion(std::string& chain) const {
  addVersionNumberToString(chain, c_version);
}

bool feSystem::serialiseCheck(std::string& chain) const {
  return serialiseCheckTest(chain, c_version);
}

gxTextureArchive* feSystem::GetTextureArchive() const {
  return gxTextureArchive::GetInstance();
}

feItem* feSystem::CreateItemType(const std::string& type) {
  // Null once ForgetFactories has run, and the data-object loader treats a null item as fatal.
  return m_itemFactory != nullptr ? m_itemFactory->Create(type) : nullptr;
}

feScreen* feSystem::CreateScreenType(const std::string& type) {
  return m_screenFactory != nullptr ? m_screenFactory->Create(type) : nullptr;
}

bool feSystem::AddScreen(const std::string& name, feScreen* screen) {
  // emplace leaves the map alone when the name is taken, so a refused screen is neither stored nor
  // initialised. The screen is given the address of the map's own key, which stays valid until
  // that entry is erased, because map nodes do not move.
  auto [at, added] = m_screens.emplace(name, screen);
  if (added) screen->Initialise(this, &at->first);
  return added;
}

feScreen* feSystem::GetScreen(const std::string& name) const {
  const auto at = m_screens.find(name);
  return at != m_screens.end() ? at->second : nullptr;
}

bool feSystem::GoToScreen(const std::string& name, bool wait) {
  feScreen* screen = GetScreen(name);
  if (screen == nullptr) return false;
  // Going to the active screen is refused only while it is in some transition mode other than
  // Inactive; once it has moved out it can be brought in again.
  if (screen == m_active && screen->GetTransitionMode() != feTransition_Inactive) return false;
  if (wait && m_active != nullptr) {
    activateScreen(screen, true);
    return true;
  }
  // An immediate change cancels a target still waiting, or Update would later switch to that one.
  m_pending = nullptr;
  activateScreen(screen, false);
  return true;
}

void feSystem::activateScreen(feScreen* screen, bool wait) {
  if (m_active != nullptr && m_active->GetTransitionMode() != feTransition_Inactive) {
    m_active->SetTransition(feTransition_MoveOut);
  }
  // The mode is read again after the MoveOut request: a screen that is Inactive by now gives
  // nothing to wait for. While a target is parked, m_active stays on the leaving screen so that
  // Update can watch it.
  if (wait && m_active != nullptr && m_active->GetTransitionMode() != feTransition_Inactive) {
    m_pending = screen;
    return;
  }
  // Without a wait the old screen may still be moving out here. It keeps being updated and drawn,
  // since both loops go over the whole map and not just m_active.
  screen->SetTransition(feTransition_MoveIn);
  m_active = screen;
}

void feSystem::ProcessInput(feInput input, fePlayer player) {
  if (m_active == nullptr || m_active->GetTransitionMode() != feTransition_Active) return;
  const char* response = m_active->ProcessInput(input, player);
  if (response == nullptr) return;
  // Special commands are sorted out first, so that they are not taken for screen names; one that
  // is neither pop nor exit has no effect.
  if (feScreen::IsCommand_Special(response)) {
    if (feScreen::IsCommand_Pop(response)) {
      PopState();
    } else if (feScreen::IsCommand_Exit(response)) {
      m_active->SetTransition(feTransition_MoveOut);
    }
    return;
  }
  if (!feScreen::IsCommand_ChangeScreen(response)) return;
  const std::string name = feScreen::Cmd_ChangeScreen_GetScreenName(response);
  // The second lookup cannot be null, since GoToScreen answers true only for a name it found. The
  // default focus is set even if the screen is still waiting for its turn.
  if (GoToScreen(name, feScreen::IsCommand_ChangeScreen_Wait(response))) GetScreen(name)->SetFocusedItemDefault();
}

void feSystem::PushState(const feState& state) {
  m_states.push_back(state);
}

void feSystem::PushCurrentUIState() {
  if (m_active == nullptr || m_active->GetFocusedItem() == nullptr) return;
  PushState(m_active->GetState());
}

void feSystem::PopState() {
  if (m_states.empty()) return;
  // A copy, so that it stays good whatever the calls below do to the stack.
  const feState state = m_states.back();
  // If the saved screen is already the active one there is no transition, and only its state is
  // restored.
  if (m_active == nullptr || m_active->GetName() == nullptr || *m_active->GetName() != state.m_returnScreen) {
    // With m_flags 1 the mask gives 1 and the current screen moves out first; with 0 the change is
    // immediate.
    if (!GoToScreen(state.m_returnScreen, (state.m_flags & feState::c_wait) != 0)) return;
  }
  if (feScreen* screen = GetScreen(state.m_returnScreen)) screen->RestoreState(state);
  m_states.pop_back();
}

void feSystem::Update(float dt) {
  m_time += dt;
  for (auto& entry : m_screens) {
    if (entry.second->GetTransitionState() != feTransition_Inactive) entry.second->Update(dt);
  }
  // Tested after the loop, so a screen that finishes moving out in this step hands over in the
  // same step.
  if (m_pending != nullptr && (m_active == nullptr || m_active->GetTransitionMode() == feTransition_Inactive)) {
    feScreen* pending = m_pending;
    m_active = nullptr;
    // Cleared before the hand-over, so that IsInactive stops reporting a waiting screen and the
    // next Update does not start it again.
    m_pending = nullptr;
    activateScreen(pending, false);
    // The loop above ran before this screen began to move in, so it gets its first step here.
    pending->Update(dt);
  }
}

void feSystem::Render() {
  for (auto& entry : m_screens) {
    // Drawing follows name order, not the order of activation, which matters when two screens
    // overlap during a change.
    if (entry.second->GetTransitionMode() != feTransition_Inactive) entry.second->Render();
  }
}

void feSystem::LoadResources() {
  for (auto& entry : m_screens) entry.second->LoadResources();
}

void feSystem::UnloadResources() {
  for (auto& entry : m_screens) entry.second->UnloadResources();
}

bool feSystem::IsInactive() {
  if (m_pending != nullptr) return false;
  if (m_active == nullptr) return true;
  return m_active->GetTransitionMode() == feTransition_Inactive;
}

void feSystem::Shutdown(bool immediate) {
  for (auto& entry : m_screens) {
    // MoveOut is only a request; IsInactive tells when the active screen has finished. Nothing is
    // deleted here.
    entry.second->SetTransition(immediate ? feTransition_Inactive : feTransition_MoveOut);
  }
}

void feSystem::DeleteAllScreens() {
  m_states.clear();
  for (auto& entry : m_screens) delete entry.second;
  m_screens.clear();
  // Both point at screens just deleted, so they must not outlive the loop.
  m_active = nullptr;
  m_pending = nullptr;
}

void feSystem::ForEachScreen(ScreenMember member, void* context) {
  for (auto& entry : m_screens) {
    // Stops at the first screen whose member answers false.
    if (!(entry.second->*member)(context)) return;
  }
}

bool feSystem::LoadFromSerialiser(pkSerialiser& s) {
  Serialise(s);
  return true;
}

void feSystem::serialiseData(pkSerialiser& s) {
  if (!s.Input()) {
    for (auto& entry : m_screens) entry.second->Serialise(s);
    return;
  }
  feReadNewBlocks(
      s, [this](const std::string& name) { return GetScreen(name) != nullptr; },
      [this, &s](const std::string& type, const std::string& name) {
        feScreen* screen = CreateScreenType(type.c_str());
        if (screen == nullptr) {
          feFatalBadData(s, "screen block \"" + name + "\" of type \"" + type + "\", a type with no screen factory");
        }
        // Added before it reads its body, so the screen already knows its system and name while it
        // serialises.
        AddScreen(name, screen);
        screen->Serialise(s);
      });
}

bool feSystem::LoadBrindleDBFile(const std::string& path, bool releaseDictionaries) {
  // Made on the first load and kept, emptied, for later ones.
  if (m_database == nullptr) m_database = new dbDatabase;
  if (!m_database->Open(path.c_str(), true)) {
    m_database->RemoveAllObjects(true);
    return false;
  }
  // What was made from the file; their data objects go with the database.
  std::vector<feScreen*> screens;
  std::vector<feItem*> items;
  // Two passes over the same objects: an item finds its parent by name, and may stand before it in
  // the file.
  for (dbObject* object = m_database->GetFirstObjectNI(); object != nullptr;
       object = m_database->GetNextObjectNI(object)) {
    if (!TypeReaches(object, feScreen::Type)) continue;
    const std::string name = dbUtil::Get(object, "m_Name", qorEmptyString).c_str();
    const std::string type = object->GetTypeName().c_str();
    feScreen* screen = CreateScreenType(type);
    if (screen == nullptr) FatalData(path, "screen \"" + name + "\" of type \"" + type + "\", a type with no screen factory");
    // The data object is only lent for the read. It is taken back straight after, because the
    // database drops its objects at the end of the load.
    screen->SetDbobject(object);
    screen->BrindleToMirelle();
    screen->SetDbobject(nullptr);
    // A name read before keeps its screen; this one has nowhere to go.
    if (!AddScreen(name, screen)) delete screen;
  }
  for (dbObject* object = m_database->GetFirstObjectNI(); object != nullptr;
       object = m_database->GetNextObjectNI(object)) {
    if (!TypeReaches(object, feItem::Type)) continue;
    const std::string name = dbUtil::Get(object, "m_Name", qorEmptyString).c_str();
    const std::string parent = dbUtil::Get(object, "Parent_Screen_Name", qorEmptyString).c_str();
    const std::string type = object->GetTypeName().c_str();
    // The lookup covers screens from earlier loads too, so items of a refused duplicate screen
    // join the one already held.
    feScreen* screen = GetScreen(parent);
    if (screen == nullptr) FatalData(path, "item \"" + name + "\" names no screen of the UI (\"" + parent + "\")");
    feItem* item = CreateItemType(type);
    if (item == nullptr) FatalData(path, "item \"" + name + "\" of type \"" + type + "\", a type with no item factory");
    // On its screen before it reads, so that it reaches the system's device and offset.
    item->Initialise(screen, screen->AddItem(name, item));
    item->SetDbobject(object);
    item->BrindleToMirelle();
    item->SetDbobject(nullptr);
  }
  m_database->Close();
  m_database->RemoveAllObjects(true);
  if (releaseDictionaries) {
    // The database lets go of its dictionaries before the manager flushes those left unused.
    m_database->ReleaseUnusedDictionaries();
    dbDictionaryManager::FlushUnusedDictionaries(false);
  }
  return true;
}
