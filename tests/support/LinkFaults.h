#pragma once

#include "support/RecordingBackend.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// The fault kit for the tables of a save under a dying link.
//
// A save runs on connections opened while a RecordingOpener lives; every
// statement they run is counted (executes, prepared runs, begins, commits,
// rollbacks). A table of faults is built from the number of statements of one
// clean run, and runFaultTable (FaultTableRunner.h) runs the save under each
// fault with the operator's answer scripted for every box, comparing the
// database with a snapshot taken before the call:
//
//   testkit::RecordingOpener recorder;           // before the program connects
//   ... open the program's connection, lay out the save ...
//   const int n = testkit::countCalls(recorder.state(), [&] { save(); });   // a clean run
//   undo();
//   testkit::runFaultTable({recorder.state(), connection, save, undo, snapshot}, testkit::faultTable(n));
//
// A link that dies at the begin (statement 1, before or after it) is mended
// by the begin itself, as nothing was open yet; one that dies at the first
// statement after the begin (statement 2) is found dead before the server
// answered anything of the transaction, which begins again on a mended link.
// Either way that save goes on and stores (standsWhole).
// A link that dies after the commit leaves the save stored while the program
// hears of a lost link; the table leaves that case out (kLastCallKept): a
// save that asks the mended link what is stored is tested on its own
// (RecordingState::cutAfterText).
namespace testkit {

struct LinkFault {
    enum class Kind {
        DiesBefore,        // the link dies before statement k runs
        DiesAfter,         // statement k runs, the link dies before its answer
        CommitRefused,     // the server refuses the commit
        LostAtCommit,      // the link dies at the commit
        RefusedOnce,       // the server refuses statement k once; the link stays up
        RefusedTwice,      // ... and refuses it again the next time it is sent
        RefusedFrom,       // every statement from k on is refused while the case lasts
                           // (a lock another station holds); begins, commits and rollbacks pass
    };
    Kind kind = Kind::DiesBefore;
    int k = 0;             // the statement, counted from 1 (before and after only)
    int answer = 0;        // what the operator answers every box (after the retries)
    int retries = 0;       // the first boxes answered Retry, before `answer`
    QString name() const;  // for the failure messages of a table
};

// The statements `run` sends, counted from 0 at the call.
template <typename Run>
int countCalls(RecordingState& state, Run run)
{
    state.calls = 0;
    state.callTexts.clear();
    run();
    return state.calls;
}

// The save stands whole under this fault: the link died at the begin or at
// the first statement after it, before any statement of the transaction had
// its answer.
bool standsWhole(const LinkFault& fault);

// Every fault for a save of `statements` statements, with each answer: dies
// before 1..N, after 1..N-1 (kLastCallKept), a refused commit and a link lost
// at the commit. Answers: Retry (4), Abort (3) and Ignore (5) unless given.
enum LastCall { kLastCallKept, kLastCallIncluded };
std::vector<LinkFault> faultTable(int statements, const std::vector<int>& answers = {4, 3, 5},
                                  LastCall last = kLastCallKept);
// Every statement of a path of `statements` statements refused once, with
// each answer: Retry (4), Ignore (5) and Abort (3) unless given.
std::vector<LinkFault> refusalTable(int statements, const std::vector<int>& answers = {4, 5, 3});
// Every statement of a path refused twice in a row (sent again, as a Retry
// sends it, it is refused once more), answered Retry both times.
std::vector<LinkFault> refusedTwiceTable(int statements);
// How the clerk answers a refusal that lasts: Retry `retries` times, then `answer`.
struct LastingAnswer {
    int retries;
    int answer;
};
// A refusal lasting from each statement `first`..`statements` on, with each
// answer: Abort at once, Abort after three Retries, and Ignore unless given.
std::vector<LinkFault> lastingRefusalTable(int first, int statements,
                                           const std::vector<LastingAnswer>& answers = {{0, 3}, {3, 3}, {0, 5}});

// Arms the fault for the next statements, counting from 0 again.
void arm(RecordingState& state, const LinkFault& fault);
// No fault left armed; the counter restarts.
void disarm(RecordingState& state);

// Every row of each table, read on a link of its own outside the recording
// layer (neither counted nor cut), sorted, as text.
class TableSnapshot {
public:
    TableSnapshot(const QString& connectionString, const QStringList& tables);

    // Empty when both hold the same rows; otherwise the rows each one has
    // that the other has not, table by table.
    QString differenceFrom(const TableSnapshot& before) const;
    const QStringList& rows(const QString& table) const { return m_rows.at(table); }

private:
    std::map<QString, QStringList> m_rows;
};

} // namespace testkit
