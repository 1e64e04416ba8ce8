#pragma once

// The classic answers of a message box: what the prompter returns, an error
// routine answers and the step runner reads.
namespace vb::answer {
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;
} // namespace vb::answer
