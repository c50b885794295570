#include <QApplication>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vanto::test {
void setUpSandbox();
void tearDownSandbox();
} // namespace vanto::test

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    vanto::test::setUpSandbox();
    // Listing the tests at build time has no display, and most view tests want none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int rc = 0;
    {
        QApplication app(argc, argv);
        rc = RUN_ALL_TESTS();
    }
    vanto::test::tearDownSandbox();
    return rc;
}
