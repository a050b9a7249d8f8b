// Any bytes as one spline block, text or binary: the first byte's low bit chooses the form and its next two
// bits the value type (float, 3-D, 4-D, packed rotation). The spline read is then evaluated around its keys,
// cloned, packed into a block and back, and put through the transforms of its value type.
#include "animation/AN_PackedSplines.h"
#include "animation/AN_SplineTransforms.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector4D.h"
#include "fuzz/support/FZ_Harness.h"
#include "fuzz/support/FZ_SerialiserInPlace.h"

#include <cstdlib>
#include <memory>

namespace {

// Keys looked at around; longer splines are evaluated at their first keys only.
constexpr int kFzSplineKeysEvaluated = 64;

// Loads one spline and puts it and its copies through the same sweep of key times, discarding the
// values computed. The first byte picks the template instance; the spline is then copied in
// several ways, and overload resolution picks the transforms for its type. The serialiser is a
// global opened in the run and closed by the entry point, so a run cut short by a fatal error
// still gets closed.
fzSerialiserInPlace g_fzSplineInput;

template <class T>
void fzAnimationSpline_Evaluate(const anAnimationSpline<T>& spline) {
  T value{};
  const int keys =
      spline.GetKeyFrameCount() < kFzSplineKeysEvaluated ? spline.GetKeyFrameCount() : kFzSplineKeysEvaluated;
  // Runs from one before the first key to one past the last: three keys give k = -1 to 3. With 100
  // keys the cap ends it at 64, still a real key.
  for (int k = -1; k <= keys; ++k) {
    const float t = spline.GetKeyTime(k);
    for (float at : {t - 0.5f, t, t + 0.25f}) {
      spline.GetData(value, at);
      spline.GetData(value, at, 0.5f);
      spline.GetVelocity(value, at);
    }
  }
  spline.GetLength();
  spline.GetMemorySize();
}

template <class T>
void fzAnimationSpline_Exercise(anAnimationSpline<T>& spline) {
  fzAnimationSpline_Evaluate(spline);
  std::unique_ptr<anAnimationSpline<T>> clone(spline.Clone());
  fzAnimationSpline_Evaluate(*clone);
  // aligned_alloc wants a multiple of the alignment, so the size is rounded up to 16: 40 gives 55
  // / 16 * 16 = 48.
  const std::size_t size = (static_cast<std::size_t>(clone->GetClassSize()) + 15) / 16 * 16;
  void* block = std::aligned_alloc(16, size);
  anAnimationSpline<T>* packed = clone->CopyIntoBlock(static_cast<char*>(block));
  // The source is destroyed before the packed copy is read, so that copy can't lean on it.
  clone.reset();
  std::unique_ptr<anAnimationSpline<T>> back(packed->CopyFromBlock());
  fzAnimationSpline_Evaluate(*packed);
  // The packed spline sits in raw memory, so its destructor is called by hand before the block is
  // freed. The copy taken back is evaluated after that and must not point into the block.
  packed->~anAnimationSpline<T>();
  std::free(block);
  fzAnimationSpline_Evaluate(*back);
}

const mlTransform& fzAnimationSpline_Transform() {
  static const mlTransform xf(mlQuaternion(mlVector3D(0.0f, 0.6f, 0.8f), 0.7f), mlVector3D(1.0f, 2.0f, 3.0f), 2.0f);
  return xf;
}

// Fallback that does nothing, used here for float; the non-template overloads win for the other
// three types.
template <class T>
void fzAnimationSpline_Transforms(anAnimationSpline<T>*) {}

void fzAnimationSpline_Transforms(anAnimationSpline<mlVector3D>* spline) {
  TransformRotationSpline(spline, fzAnimationSpline_Transform());
  TransformTranslationSpline(spline, fzAnimationSpline_Transform());
  std::unique_ptr<anAnimationSpline<mlVector4D>> converted(anConvert3DTo4DSpline(spline));
  fzAnimationSpline_Evaluate(*converted);
}

void fzAnimationSpline_Transforms(anAnimationSpline<mlVector4D>* spline) {
  TransformRotationSpline(spline, fzAnimationSpline_Transform());
  std::unique_ptr<anAnimationSpline<anPackedQuaternion>> packed(packSpline(spline));
  if (packed) fzAnimationSpline_Evaluate(*packed);
}

void fzAnimationSpline_Transforms(anAnimationSpline<anPackedQuaternion>* spline) {
  TransformRotationSpline(spline, fzAnimationSpline_Transform());
}

template <class T>
void fzAnimationSpline_Load(pkSerialiser& s) {
  std::unique_ptr<anAnimationSpline<T>> spline(anAnimationSpline<T>::LoadSpline(s));
  fzAnimationSpline_Exercise(*spline);
  fzAnimationSpline_Transforms(spline.get());
  fzAnimationSpline_Evaluate(*spline);
}

void fzAnimationSpline_Run(const std::uint8_t* data, std::size_t size) {
  const int choice = size > 0 ? data[0] : 0;
  pkSerialiser& s = g_fzSplineInput.Open(data, size);
  // First byte 5 is binary 101, so 5 >> 1 = 2 loads the 4-D spline; empty input counts as 0,
  // float.
  switch ((choice >> 1) & 3) {
    case 0:
      fzAnimationSpline_Load<float>(s);
      break;
    case 1:
      fzAnimationSpline_Load<mlVector3D>(s);
      break;
    case 2:
      fzAnimationSpline_Load<mlVector4D>(s);
      break;
    default:
      fzAnimationSpline_Load<anPackedQuaternion>(s);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzRunSurvivingFatalErrors(fzAnimationSpline_Run, data, size);
  g_fzSplineInput.Close();
  return 0;
}
