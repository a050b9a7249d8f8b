// How a moving collider is seen by the collision tests: a source shape in model space and two world-space
// copies of it, where the collider stood at the start of the tick and where it stands at its end.
#pragma once

class mlMatrix3x4;
class mlVector3D;
class plCollisionModel;

class plCollisionModelPath {
 public:
  // No source and no copies: give it a source before use.
  plCollisionModelPath();
  // Both copies made from the source and placed where it stands.
  explicit plCollisionModelPath(const plCollisionModel* source);
  ~plCollisionModelPath();
  plCollisionModelPath(const plCollisionModelPath&) = delete;
  plCollisionModelPath& operator=(const plCollisionModelPath&) = delete;

  // A source of the type of the current one keeps the copies; another type gets new ones. Both are then
  // placed where the source stands. The source must outlive the path.
  void SetSourceModel(const plCollisionModel* model);
  void Initialise(const plCollisionModel* model) { SetSourceModel(model); }

  // One step: the end copy becomes the start copy, and the other copy is re-fitted to the new place.
  void SetCurrentTransform(const mlMatrix3x4& matrix, float scale);
  // Moves the end copy only, leaving where the collider started this tick.
  void TranslateModelT1(const mlVector3D& offset);

  const plCollisionModel* GetSourceModel() const { return m_sourceModel; }
  plCollisionModel* GetModelT0() const { return m_modelT0; }
  plCollisionModel* GetModelT1() const { return m_modelT1; }

 private:
  void DeleteCopies();

  const plCollisionModel* m_sourceModel;
  plCollisionModel* m_modelT0;
  plCollisionModel* m_modelT1;
};
