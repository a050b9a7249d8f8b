// The level's actor pools by name, and the pool of placeholders that suspended AI creatures hold.
// Least form: every pool lends up to a fixed number of bodies (c_defaultCapacity unless set), made on
// demand; there is no memory budget across pools yet.
#pragma once
#include <map>
#include <memory>
#include <string>

class gmActorPoolBase;

class gmActorPoolManager {
 public:
  static constexpr int c_defaultCapacity = 12;
  static constexpr const char* c_suspendedPoolName = "gmActorSuspended";

  static void Startup();
  static void Shutdown();
  static bool IsStarted() { return s_data != nullptr; }
  // The pool of that name, made on first use; null when not started.
  static gmActorPoolBase* GetPool(const std::string& name);
  // The capacity of the named pool (made when missing); for tests and levels that need other sizes.
  static void SetPoolCapacity(const std::string& name, int capacity);
  // Whether the pool may lend one more actor (false for a null pool or when not started).
  static bool CanICreateNewActor(const gmActorPoolBase* pool);
  // Room for `count` placeholders in the suspended-actor pool.
  static void CreateSuspended(int count);
  static gmActorPoolBase* GetSuspendedPool() { return GetPool(c_suspendedPoolName); }

 private:
  struct Data {
    std::map<std::string, std::unique_ptr<gmActorPoolBase>> pools;
  };
  static Data* s_data;
};
