#pragma once

#include <sys/resource.h>

// The process's minor page faults so far: memory a run touches afresh, which
// an instruction count does not see.
inline long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}
