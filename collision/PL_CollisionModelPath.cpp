/*
 * Keeps a collider's start and end placement for one step as two copies of a source shape. The
 * source is only read, and each new end placement is computed from it afresh, so rounding errors
 * do not build up from step to step.
 */
#include "collision/PL_CollisionModelPath.h"

#include "collision/PL_CollisionModel.h"
#include "foundation/maths/ML_Matrix3x4.h"

#include <utility>

plCollisionModelPath::plCollisionModelPath() : m_sourceModel(nullptr), m_modelT0(nullptr), m_modelT1(nullptr) {}

plCollisionModelPath::plCollisionModelPath(const plCollisionModel* source)
    : m_sourceModel(source), m_modelT0(source->CreateCopy()), m_modelT1(source->CreateCopy()) {
  m_modelT0->TransformFrom(mlMatrix3x4Identity, 1.0f, *source);
  m_modelT1->TransformFrom(mlMatrix3x4Identity, 1.0f, *source);
}

plCollisionModelPath::~plCollisionModelPath() {
  DeleteCopies();
}

void plCollisionModelPath::DeleteCopies() {
  delete m_modelT0;
  delete m_modelT1;
  m_modelT0 = nullptr;
  m_modelT1 = nullptr;
}

void plCollisionModelPath::SetSourceModel(const plCollisionModel* model) {
  // TransformFrom may cast the source to the copy's own class, so copies can be kept only while
  // the type is the same.
  if (m_sourceModel == nullptr || model->GetType() != m_sourceModel->GetType()) {
    DeleteCopies();
    m_modelT0 = model->CreateCopy();
    m_modelT1 = model->CreateCopy();
  }
  m_sourceModel = model;
  m_modelT0->TransformFrom(mlMatrix3x4Identity, 1.0f, *model);
  m_modelT1->TransformFrom(mlMatrix3x4Identity, 1.0f, *model);
}

void plCollisionModelPath::SetCurrentTransform(const mlMatrix3x4& matrix, float scale) {
  // Swapping pointers avoids an allocation per step, but a pointer fetched earlier from GetModelT1
  // now refers to the start copy.
  std::swap(m_modelT0, m_modelT1);
  m_modelT1->TransformFrom(matrix, scale, *m_sourceModel);
}

void plCollisionModelPath::TranslateModelT1(const mlVector3D& offset) {
  m_modelT1->Translate(offset);
}
