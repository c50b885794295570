/*
 * Runs the tests between making and removing the sandbox, then returns their result as exit code.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vanto::test {
void setUpSandbox();
void tearDownSandbox();
} // namespace vanto::test

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    vanto::test::setUpSandbox();
    int rc = RUN_ALL_TESTS();
    vanto::test::tearDownSandbox();
    return rc;
}
