/*
 * Creates the front-end models from a database, owns them and answers look-ups by name. Startup
 * makes one model per database object, in database order, then shows them and registers look-up
 * hooks for code that does not know this class. The single static instance is the shared state:
 * the hooks read it at each call and return null or do nothing when it is gone. Shutdown removes
 * the hooks before it deletes the instance.
 */
#include "game/ui/room/GM_UIModelHandler.h"

#include "game/ui/room/GM_UIRoomModelAccess.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/ui/room/GM_UIModel.h"
#include "game/ui/room/GM_UIModelAnimating.h"
#include "game/ui/room/GM_UIModelEffects.h"

#include <memory>

gmUIModelHandler* gmUIModelHandler::s_instance = nullptr;
bool gmUIModelHandler::s_ownsRoomHooks = false;

// The type name must match exactly, case included. The caller owns the new model; null means an
// unknown type, which Startup treats as fatal.
gmUIModel* gmUIModelHandler::CreateModel(const std::string& typeName) {
  if (typeName == "Model") return new gmUIModel;
  if (typeName == "AnimatingModel") return new gmUIModelAnimating;
  if (typeName == "EffectsModel") return new gmUIModelEffects;
  return nullptr;
}

void gmUIModelHandler::Startup(gxSceneNode* scene) {
  // A repeated start-up replaces the old set of models, so pointers to them must not be kept
  // across it.
  if (s_instance != nullptr) Shutdown(false);
  s_instance = new gmUIModelHandler;
  // Held so that a fatal error that unwinds the start-up frees it.
  auto database = std::make_unique<dbDatabase>();
  if (!database->Open(c_databaseName, false)) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmUIModelHandler: the UI model database \"%s\" cannot be read\n", c_databaseName));
    database.reset();
    qorFatalErrorMinimal();
  }
  s_instance->m_models.reserve(c_reservedModels);
  for (dbObject* object = database->GetFirstObject(); object != nullptr; object = database->GetNextObject()) {
    const std::string typeName = object->GetTypeName().c_str();
    gmUIModel* model = CreateModel(typeName);
    if (model == nullptr) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmUIModelHandler: \"%s\": no model class of type \"%s\"\n", c_databaseName, typeName.c_str()));
      database.reset();
      qorFatalErrorMinimal();
    }
    model->SetName(dbUtil::Get(object, "Name", qorString()).c_str());
    model->SetParent(scene);
    model->SetFlags(true, true);
    // The model joins the list before it loads, so the handler already owns it if Initialise does
    // not finish. Name and parent are set earlier because Initialise uses the parent.
    s_instance->m_models.push_back(model);
    model->Initialise(object);
  }
  database->Close();
  database.reset();
  // Visibility waits until every model is loaded; until then the plain and animating ones stay
  // hidden.
  for (gmUIModel* model : s_instance->m_models) model->SetVisible(model->IsVisibleAtStart());
  // The room's effect controllers reach the models through this door.
  gmUIRoomModelAccess::Hooks hooks;
  hooks.getDisplayModel = [](const std::string& name) -> gxSceneNode* {
    gmUIModel* model = s_instance != nullptr ? s_instance->GetModel(name) : nullptr;
    return model != nullptr ? model->GetDisplayModel() : nullptr;
  };
  hooks.getModelAnimController = [](const std::string& name, const std::string& anim) -> anAnimationController* {
    return s_instance != nullptr ? s_instance->GetModelAnimController(name, anim) : nullptr;
  };
  hooks.applyTextureToMeshSurface = [](const std::string& name, gxTexture* texture, const std::string& node) {
    gmUIModel* model = s_instance != nullptr ? s_instance->GetModel(name) : nullptr;
    if (model != nullptr) model->ApplyTextureToMeshSurface(texture, node);
  };
  // A room registered already (a test's own) keeps its look-ups.
  s_ownsRoomHooks = !gmUIRoomModelAccess::HasHooks();
  if (s_ownsRoomHooks) gmUIRoomModelAccess::SetHooks(hooks);
}

void gmUIModelHandler::Shutdown(bool) {
  // Only hooks set by Startup are cleared, and before the models go, so that no look-up through
  // them reaches a half-deleted list. With no instance the rest does nothing, so a second call is
  // harmless.
  if (s_ownsRoomHooks) gmUIRoomModelAccess::ClearHooks();
  s_ownsRoomHooks = false;
  delete s_instance;
  s_instance = nullptr;
}

gmUIModelHandler::~gmUIModelHandler() {
  // Last first: the heroes stand on nodes of the room, listed before them, whose tree would take them along.
  for (auto model = m_models.rbegin(); model != m_models.rend(); ++model) delete *model;
  m_models.clear();
  m_models.shrink_to_fit();
}

// The search runs to the end, so of two models with the same name the later one in the database is
// returned; an unknown name gives null.
gmUIModel* gmUIModelHandler::GetModel(const std::string& name) const {
  gmUIModel* found = nullptr;
  for (gmUIModel* model : m_models)
    if (model->GetName() == name) found = model;
  return found;
}

anAnimationController* gmUIModelHandler::GetModelAnimController(const std::string& modelName,
                                                                const std::string& animName) const {
  gmUIModel* model = GetModel(modelName);
  return model != nullptr ? model->GetModelAnimController(animName) : nullptr;
}

void gmUIModelHandler::Update(float) {
  // The elapsed time is not passed on: models are told only that an update happened.
  for (gmUIModel* model : m_models) model->Update();
}
