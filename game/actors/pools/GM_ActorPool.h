// The pool of one actor class: builds actors of that class and runs the class-wide start-up and shutdown.
#pragma once
#include "game/actors/pools/GM_ActorPoolBase.h"

template <typename T>
class gmActorPool : public gmActorPoolBase {
 public:
  explicit gmActorPool(const qorString& name) : gmActorPoolBase(name) {}
  // The actors go before the class's shared data they were built over.
  ~gmActorPool() override {
    ReleaseAllActors();
    StaticShutdown();
    if (s_instance == this) s_instance = nullptr;
  }

  void StaticStartup() override {
    if constexpr (requires { T::StaticStartup(); }) T::StaticStartup();
  }
  void StaticShutdown() override {
    if constexpr (requires { T::StaticShutdown(); }) T::StaticShutdown();
  }
  gmActorBase* GetActor_AsDerived() override { return GetActor_AsBase(); }
  gmActorBase* CreateActor() override { return new T(); }

  static gmActorPool<T>* s_instance;
};

template <typename T>
gmActorPool<T>* gmActorPool<T>::s_instance = nullptr;
