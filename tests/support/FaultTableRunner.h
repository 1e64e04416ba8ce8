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

// A path a clerk takes (a load, a look-up, a proposal, a save) to run with
// each statement it sends refused once by the server.
struct RefusedPath {
    RecordingState& state;                       // where the refusals are armed
    std::function<bool()> run;                   // the path; answers whether it succeeded
    std::function<void()> reset = {};            // lays the path out again before each case
    std::function<TableSnapshot()> tables = {};  // the tables it writes, if any
    std::function<void()> checkClean = {};       // what a run that succeeded leaves (its expectations)
    QStringList closingNotices = {};             // texts of boxes that may follow the error box
    QString failureNotice = {};                  // the text that says the path failed: never after a success
    // When set, only the statements up to the first one holding this text
    // (ignoring case) are refused, that one included: what runs after a
    // save's commit belongs to routines of its own.
    QString refuseUpTo = {};
    // When set, only the statements from the last one holding this text
    // (ignoring case) on are refused: what runs before them belongs to a
    // routine of its own (the save a print runs first).
    QString refuseFrom = {};
};

// Counts the statements of one clean run of the path, then runs it once
// under each refusal of refusalTable, the clerk answering the error box with
// the case's answer, and under each of refusedTwiceTable. Each case shows
// one error box for each refusal the path meets (one, or two in a row), and
// at most one closing notice after them. Retry ends as the clean run does:
// the path succeeds and checkClean holds. Ignore and Abort make the path
// answer its failure, with the tables as they were before.
void runRefusalTable(const RefusedPath& path, const std::vector<int>& answers = {4, 5, 3});

// As runRefusalTable, under refusals that last (lastingRefusalTable): every
// statement from the k-th on is refused, for each k of the clean run from
// the first that refuseFrom names. The clerk answers Retry as the case says,
// then Abort or Ignore: each Retry brings exactly one more box, once
// answered otherwise at most one box follows (a closing notice, or the box
// of the first read the clean-up after the action could not make), and
// Ignore shows the boxes Abort shows for the same refusal. A
// refusal that begins at or before the statement refuseUpTo names (the
// action's last before its commit; all of them when unset) makes the path
// fail with the tables as they were; one that begins after it leaves the
// path succeeded, and no box holds failureNotice. `run` must not read
// through the recorded connections (a TableSnapshot reads outside them).
void runLastingRefusalTable(const RefusedPath& path, const std::vector<LastingAnswer>& answers = {{0, 3}, {3, 3}, {0, 5}});

} // namespace testkit
