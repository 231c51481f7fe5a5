/*
 * Counts the live NestedLoop objects in a plain int, without locking between threads.
 */
#include "platform/NestedLoop.h"

namespace kivo {

namespace {
int loopDepth = 0;
} // namespace

NestedLoop::NestedLoop()
{
    ++loopDepth;
}

NestedLoop::~NestedLoop()
{
    --loopDepth;
}

int NestedLoop::depth()
{
    return loopDepth;
}

} // namespace kivo
