#pragma once

// How a test binary starts and runs its tests: the test kit's own main and a
// binary that starts another application object share it.
namespace testkit {

// The offscreen platform unless the caller chose another, and a per-user state
// folder (the error log's) of the run's own; called before the application
// object exists.
void chooseTestPlatform();

// Runs every test. The program's end inside a test fails that test, and any
// way out before the last test has run fails the binary.
int runAllTests(int& argc, char** argv);

} // namespace testkit
