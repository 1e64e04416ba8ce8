#include "support/TestRun.h"

#include <QApplication>

// Every test binary starts one QApplication on the offscreen platform unless
// the caller chose another platform.
int main(int argc, char** argv)
{
    testkit::chooseTestPlatform();
    QApplication app(argc, argv);
    return testkit::runAllTests(argc, argv);
}
