// The test source class registered with the source factories for the whole test program.
#include "tests/animation/AN_TestSource.h"

namespace {

anAnimationSourceFactoryTemplate<an_test::TestSource> s_testSourceFactory;

}  // namespace
