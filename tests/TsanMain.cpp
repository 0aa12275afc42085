/*
 * Runs the tests without GUI set-up; a broken invariant fails the test at its file and line.
 */
#include "platform/Invariant.h"

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    Invariant::setHandler ([] (const char* file, int line, const char* condition)
                           { ADD_FAILURE_AT (file, line) << "broken invariant: " << condition; });
    return RUN_ALL_TESTS();
}
