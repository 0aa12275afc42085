/*
 * Registers a per-thread sigaltstack in its own memory, remembering success, and disables it in
 * the destructor before the memory is freed; prepareThisThread's thread_local gives each calling
 * thread one.
 */
#include "platform/AlternateSignalStack.h"

#include <csignal>

AlternateSignalStack::AlternateSignalStack()
{
    stack_t stack {};
    stack.ss_sp = memory.get();
    stack.ss_size = size;
    active = ::sigaltstack (&stack, nullptr) == 0;
}

AlternateSignalStack::~AlternateSignalStack()
{
    if (! active)
        return;

    stack_t stack {};
    stack.ss_flags = SS_DISABLE;
    ::sigaltstack (&stack, nullptr);
}

void AlternateSignalStack::prepareThisThread()
{
    thread_local AlternateSignalStack stack;
    (void) stack;
}
