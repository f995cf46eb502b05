/*
 * Defines the cleanup call with an empty body: calling it changes nothing.
 */
#include "engine/unfinished_outputs.h"

namespace kestrelle::engine {

void removeUnfinishedOutputs() noexcept {}

}  // namespace kestrelle::engine
