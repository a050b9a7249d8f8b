/*
 * Builds a component in a fixed order: the concrete type allocates it, the context is attached,
 * and only then may InitialiseParameters run, since parameter lookups need the context.
 */
#include "game/effects/datadriven/GM_DataDrivenEffectComponentType.h"

#include "game/effects/datadriven/GM_DataDrivenEffectComponent.h"

gmDataDrivenEffectComponent* gmDataDrivenEffectComponentType::CreateComponent(
    gmDataDrivenEffectComponentContext* context, bool initialise) {
  gmDataDrivenEffectComponent* component = CreateComponentInternal();
  component->SetContext(context);
  if (initialise) component->InitialiseParameters();
  return component;
}
