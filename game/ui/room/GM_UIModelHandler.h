// The front end's models: every model of the UI model database, loaded into the front end's scene when it
// starts and deleted when it ends. Screens and room effects find a model, or one of its animation
// controllers, by name.
#pragma once
#include <string>
#include <vector>

class anAnimationController;
class gmUIModel;
class gxSceneNode;

class gmUIModelHandler {
 public:
  static constexpr char c_databaseName[] = "UserInterface\\UIData\\PreGame\\UIModels_Heliants.tdb";
  static constexpr std::size_t c_reservedModels = 32;

  // Makes the handler and loads every model of the database into `scene`, in database order; all end
  // visible. A database that does not open, or an object of a type that names no model class, is fatal.
  static void Startup(gxSceneNode* scene);
  // Deletes every model and the handler.
  static void Shutdown(bool);
  static gmUIModelHandler* GetInstance() { return s_instance; }

  // The last model of that name in database order, or null.
  gmUIModel* GetModel(const std::string& name) const;
  // That model's controller of that name; null when no model bears the name.
  anAnimationController* GetModelAnimController(const std::string& modelName, const std::string& animName) const;
  void Update(float);
  const std::vector<gmUIModel*>& GetModels() const { return m_models; }

  // A model of the class a type name chooses ("Model", "AnimatingModel", "EffectsModel"), or null.
  static gmUIModel* CreateModel(const std::string& typeName);

 private:
  gmUIModelHandler() = default;
  ~gmUIModelHandler();

  std::vector<gmUIModel*> m_models;
  static gmUIModelHandler* s_instance;
  // The room door's look-ups are this handler's (registered at start-up, cleared at shut-down).
  static bool s_ownsRoomHooks;
};
