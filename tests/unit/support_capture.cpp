// The capture guards: a test that stops between starting a capture and
// reading it must not leave the next capture to abort the program.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "support/capture.h"

namespace {

// Prints under a capture and, when told to fail, returns through the ASSERT
// before the text is read, as a failing test would.
void print_and_check(bool ok)
{
    CapturedStdout out;
    std::printf("never read\n");
    ASSERT_TRUE(ok) << "stopped early";
    EXPECT_EQ(out.text(), "never read\n");
}

void warn_and_throw()
{
    CapturedStderr errors;
    std::fprintf(stderr, "never read\n");
    throw std::runtime_error("left early");
}

}  // namespace

TEST(CapturedOutput, CaptureLeftByAFailedAssertIsClosedForTheNext)
{
    EXPECT_FATAL_FAILURE(print_and_check(false), "stopped early");
    CapturedStdout out;
    std::printf("read %d\n", 1);
    EXPECT_EQ(out.text(), "read 1\n");
    // Once ended, the text stays.
    EXPECT_EQ(out.text(), "read 1\n");
}

TEST(CapturedOutput, CaptureLeftByAnExceptionIsClosedForTheNext)
{
    EXPECT_THROW(warn_and_throw(), std::runtime_error);
    CapturedStderr errors;
    std::fprintf(stderr, "read %d\n", 2);
    EXPECT_EQ(errors.text(), "read 2\n");
}
