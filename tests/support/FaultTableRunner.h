#pragma once

#include "support/LinkFaults.h"

#include <functional>
#include <vector>

namespace ado {
class Connection;
}

namespace testkit {

// A save to run under every fault of a table (see LinkFaults.h).
struct FaultedWrite {
    RecordingState& state;                  // where the faults are armed
    ado::Connection& connection;            // the connection the save runs on
    std::function<bool()> write;            // the save; answers whether it stood
    std::function<void()> undo;             // takes a whole save back, so the same save can run again
    std::function<TableSnapshot()> tables;  // the tables the save writes, as they stand
    std::function<void()> checkWhole = {};  // checks that a save which stood under a fault is whole
};

// Runs the save once under each fault, the operator answering every box with
// the fault's answer. A link that dies at the begin or at the first
// statement after it loses nothing the server had answered: the save stands
// whole, without a box (standsWhole); it is then taken back. Under any other fault the save
// answers that it failed after one box (once the link has gone nothing asks
// again) and leaves the tables as they were. Either way no transaction stays
// open and the next save stands.
void runFaultTable(const FaultedWrite& save, const std::vector<LinkFault>& table);

} // namespace testkit
