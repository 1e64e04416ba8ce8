/*
 * Builds tables of link faults and server refusals, names each case for test traces, and arms one
 * case at a time into a RecordingState. It also snapshots tables through a separate backend, so a
 * faulted write can be compared with the rows it started from. arm always disarms first, so a case
 * never inherits counters or text-triggered faults from the one before.
 */
#include "LinkFaults.h"

#include "platform/ado/Backend.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/VbError.h"

namespace testkit {

QString LinkFault::name() const
{
    QString what;
    switch (kind) {
    case Kind::DiesBefore:
        what = QStringLiteral("link dies before statement %1").arg(k);
        break;
    case Kind::DiesAfter:
        what = QStringLiteral("link dies after statement %1").arg(k);
        break;
    case Kind::CommitRefused:
        what = QStringLiteral("commit refused");
        break;
    case Kind::LostAtCommit:
        what = QStringLiteral("link lost at the commit");
        break;
    case Kind::RefusedOnce:
        what = QStringLiteral("statement %1 refused once").arg(k);
        break;
    case Kind::RefusedTwice:
        what = QStringLiteral("statement %1 refused twice in a row").arg(k);
        break;
    case Kind::RefusedFrom:
        what = QStringLiteral("every statement refused from %1 on").arg(k);
        break;
    }
    // For example, RefusedFrom at k 3 with answer 3 and 2 retries is named "every statement
    // refused from 3 on, answered 3 after 2 retries".
    const QString retried = retries > 0 ? QStringLiteral(" after %1 retries").arg(retries) : QString();
    return what + QStringLiteral(", answered %1").arg(answer) + retried;
}

bool standsWhole(const LinkFault& fault)
{
    // Only deaths at the first or second statement count as leaving the save whole. Commit cases
    // carry k 0 and the refusal kinds never match, so they never stand whole here.
    return (fault.k == 1 || fault.k == 2)
        && (fault.kind == LinkFault::Kind::DiesBefore || fault.kind == LinkFault::Kind::DiesAfter);
}

std::vector<LinkFault> faultTable(int statements, const std::vector<int>& answers, LastCall last)
{
    std::vector<LinkFault> table;
    // With kLastCallKept the final statement gets no DiesAfter case. For example, 5 statements
    // give DiesBefore 1 to 5 and DiesAfter 1 to 4, plus two commit cases: 11 cases for each
    // answer.
    const int lastAfter = last == kLastCallKept ? statements - 1 : statements;
    for (const int answer : answers) {
        for (int k = 1; k <= statements; ++k)
            table.push_back({LinkFault::Kind::DiesBefore, k, answer});
        for (int k = 1; k <= lastAfter; ++k)
            table.push_back({LinkFault::Kind::DiesAfter, k, answer});
        table.push_back({LinkFault::Kind::CommitRefused, 0, answer});
        table.push_back({LinkFault::Kind::LostAtCommit, 0, answer});
    }
    return table;
}

std::vector<LinkFault> refusalTable(int statements, const std::vector<int>& answers)
{
    std::vector<LinkFault> table;
    for (const int answer : answers)
        for (int k = 1; k <= statements; ++k)
            table.push_back({LinkFault::Kind::RefusedOnce, k, answer});
    return table;
}

std::vector<LinkFault> refusedTwiceTable(int statements)
{
    std::vector<LinkFault> table;
    for (int k = 1; k <= statements; ++k)
        table.push_back({LinkFault::Kind::RefusedTwice, k, ui::answer::vbRetry});
    return table;
}

std::vector<LinkFault> lastingRefusalTable(int first, int statements, const std::vector<LastingAnswer>& answers)
{
    std::vector<LinkFault> table;
    for (const LastingAnswer& answer : answers)
        for (int k = first; k <= statements; ++k)
            table.push_back({LinkFault::Kind::RefusedFrom, k, answer.answer, answer.retries});
    return table;
}

void disarm(RecordingState& state)
{
    // The call counter and recorded texts are cleared as well, so the k of the next case counts
    // from the first statement after arming.
    state.calls = 0;
    state.callTexts.clear();
    state.cutBeforeCall = 0;
    state.cutAfterCall = 0;
    state.cutAfterText.clear();
    state.refuseCall = 0;
    // This is the count RefusedOnce relies on; only RefusedTwice raises it.
    state.refuseTimes = 1;
    state.refusedText.clear();
    state.refuseFromCall = 0;
    state.cutAtText.clear();
    // Only the commit entry that CommitRefused inserts is removed; other failures keyed by text
    // stay in place.
    state.failuresByText.remove(QStringLiteral("COMMIT TRANSACTION"));
}

void arm(RecordingState& state, const LinkFault& fault)
{
    disarm(state);
    switch (fault.kind) {
    case LinkFault::Kind::DiesBefore:
        state.cutBeforeCall = fault.k;
        break;
    case LinkFault::Kind::DiesAfter:
        state.cutAfterCall = fault.k;
        break;
    case LinkFault::Kind::CommitRefused:
        state.failuresByText.insert(QStringLiteral("COMMIT TRANSACTION"),
                                    {serverError(3609, QStringLiteral("42000"),
                                                 QStringLiteral("The transaction ended in the trigger. "
                                                                "The batch has been aborted."))});
        break;
    case LinkFault::Kind::LostAtCommit:
        state.cutAtText = QStringLiteral("COMMIT TRANSACTION");
        break;
    case LinkFault::Kind::RefusedOnce:
        state.refuseCall = fault.k;
        break;
    case LinkFault::Kind::RefusedTwice:
        state.refuseCall = fault.k;
        state.refuseTimes = 2;
        break;
    case LinkFault::Kind::RefusedFrom:
        state.refuseFromCall = fault.k;
        break;
    }
}

namespace {

QString cellText(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("<null>") : value.toString();
}

} // namespace

TableSnapshot::TableSnapshot(const QString& connectionString, const QStringList& tables)
{
    // The snapshot opens its own backend from the connection string, so its reads go outside the
    // recorded connections and meet no armed fault.
    const std::unique_ptr<ado::Backend> link = ado::openDefaultBackend(ado::ConnectionRequest{connectionString});
    for (const QString& table : tables) {
        const ado::ResultSet result = link->execute(QStringLiteral("SELECT * FROM ") + table, {}, 0);
        QStringList rows;
        for (qsizetype r = 0; r < result.rows.size(); ++r) {
            QStringList cells;
            for (int c = 0; c < result.rows.columnCount(); ++c)
                cells << cellText(result.rows.value(r, c));
            // Cells are joined with '|', and nulls are written as "<null>" so that they differ
            // from empty text.
            rows << cells.join(QLatin1Char('|'));
        }
        // Rows are sorted so the server's row order does not affect the comparison.
        rows.sort();
        m_rows[table] = rows;
    }
}

QString TableSnapshot::differenceFrom(const TableSnapshot& before) const
{
    QString difference;
    // Uses contains, so duplicates count once: two identical rows against one report no missing
    // row, though the counts line shows the difference.
    const auto missingFrom = [](const QStringList& rows, const QStringList& other) {
        QStringList missing;
        for (const QString& row : rows)
            if (!other.contains(row))
                missing << row;
        return missing;
    };
    for (const auto& [table, rows] : m_rows) {
        const auto found = before.m_rows.find(table);
        // A table absent from before is compared against no rows. A table only in before is not
        // reported, since the loop runs over this snapshot's tables.
        const QStringList earlier = found == before.m_rows.end() ? QStringList() : found->second;
        if (rows == earlier)
            continue;
        const QStringList added = missingFrom(rows, earlier);
        const QStringList gone = missingFrom(earlier, rows);
        // For example: "T: 3 rows, were 2; new: 5|x".
        difference += table + QStringLiteral(": ") + QString::number(rows.size()) + QStringLiteral(" rows, were ")
            + QString::number(earlier.size());
        if (!added.isEmpty())
            difference += QStringLiteral("; new: ") + added.join(QStringLiteral(" / "));
        if (!gone.isEmpty())
            difference += QStringLiteral("; gone: ") + gone.join(QStringLiteral(" / "));
        difference += QLatin1Char('\n');
    }
    return difference;
}

} // namespace testkit
