// A component type: the display name that effect files give in "TypeName", and how to make a component
// of it. `gmComponentType<T>` is the type of one component class.
#pragma once

class gmDataDrivenEffectComponent;
class gmDataDrivenEffectComponentContext;

class gmDataDrivenEffectComponentType {
 public:
  explicit gmDataDrivenEffectComponentType(const char* name) : m_name(name) {}
  virtual ~gmDataDrivenEffectComponentType() = default;
  gmDataDrivenEffectComponentType(const gmDataDrivenEffectComponentType&) = delete;
  gmDataDrivenEffectComponentType& operator=(const gmDataDrivenEffectComponentType&) = delete;

  const char* GetName() const { return m_name; }
  // A new component of the type under the context; `initialise` gives it its default parameter setup
  // (a new component rather than one read from a file).
  gmDataDrivenEffectComponent* CreateComponent(gmDataDrivenEffectComponentContext* context, bool initialise);

 protected:
  virtual gmDataDrivenEffectComponent* CreateComponentInternal() = 0;

 private:
  const char* m_name;
};

template <typename T>
class gmComponentType : public gmDataDrivenEffectComponentType {
 public:
  using gmDataDrivenEffectComponentType::gmDataDrivenEffectComponentType;

 protected:
  gmDataDrivenEffectComponent* CreateComponentInternal() override { return new T(this); }
};
