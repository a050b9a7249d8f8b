/*
 * Supplies the base model parameters with no extras, along with the default render settings that
 * other model components also apply.
 */
#include "game/effects/components/GM_Component_TweakableModel.h"

const gmParameterDescriptionFormal gmComponent_TweakableModel::s_TweakableModelParametersDescription[] = {
    GM_MODEL_BASE_PARAMETERS,
    {ParameterTime_Component, ParameterType_None, nullptr},
};

// Takes any receiver and addresses it with the base class's indices, so the receiver's table must
// begin with the base parameters; extra parameters belong after them.
void gmInitialiseModelRenderParameters(gmParameterReceiver& receiver) {
  using Base = gmComponent_ModelBase_SingleStateBlock;
  receiver.SetIntConstant(Base::PixelBlendMode, 0);
  receiver.SetIntConstant(Base::TextureBlendMode, 2);
  receiver.SetIntConstant(Base::DepthComparison, 1);
  receiver.SetIntConstant(Base::DepthWrite, 1);
  receiver.SetPointerConstant(Base::Texture, nullptr);
}

gmComponent_TweakableModel::gmComponent_TweakableModel(gmDataDrivenEffectComponentType* type)
    : gmComponent_ModelBase_SingleStateBlock(type, m_values, s_TweakableModelParametersDescription) {}

void gmComponent_TweakableModel::InitialiseExtraParameters() { gmInitialiseModelRenderParameters(*this); }
