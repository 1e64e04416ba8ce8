#include "platform/ui/GuardedApplication.h"
#include "support/TestRun.h"

// The window platform's tests run under the program's own application
// object: an event reaches its handler through the guard, as in the program.
int main(int argc, char** argv)
{
    testkit::chooseTestPlatform();
    ui::GuardedApplication app(argc, argv);
    return testkit::runAllTests(argc, argv);
}
