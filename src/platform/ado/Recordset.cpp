/*
 * Implements a recordset's opening, moving and editing over a RecordsetData held in `d`, which is
 * null while the recordset is closed. Opening runs the text through the connection's provider,
 * keeps every row and, for a writable lock, asks RecordsetWriter for the single table it may write
 * to. Edits reach the database through RecordsetWriter first and only then change the owned rows,
 * so a failed write leaves the local rows as they were. Moves save a pending edit first, and a
 * delete marks the current row so that the next MoveNext stays on the row that moved up into its
 * place.
 */
#include "platform/ado/Recordset.h"

#include "platform/ado/AdoError.h"
#include "platform/ado/Connection.h"
#include "platform/ado/RecordsetData.h"
#include "platform/ado/RecordsetWriter.h"
#include "platform/ado/SqlTokenizer.h"
#include "platform/vb/VbError.h"

namespace ado {

namespace en = vb::errnum;

namespace {

// A bare table name opens the whole table, as the classic layer does.
QString commandFor(const QString& source, long options)
{
    // adCmdTable takes the source as a table name without inspecting it: " Orders " becomes
    // "SELECT * FROM Orders".
    if (options == adCmdTable)
        return QStringLiteral("SELECT * FROM ") + source.trimmed();
    // A statement has blanks between its words; only a text without them is
    // read as SQL to tell whether it is a bare name.
    if (QStringView(source).trimmed().contains(u' '))
        return source;
    // Counts name tokens; any token that is not a blank, a name or a dot marks the text as
    // something other than a bare name, and it is then run as written.
    int names = 0;
    bool other = false;
    for (const sql::Token& t : sql::tokenize(source)) {
        if (t.kind == sql::TokenKind::Word || t.kind == sql::TokenKind::QuotedName)
            ++names;
        else if (!t.isBlank() && !t.isSymbol(QLatin1StringView(".")))
            other = true;
    }
    // One or two names allow "owner.table"; three or more, as in db.owner.table, leave the text
    // unchanged.
    const bool bareName = names >= 1 && names <= 2 && !other;
    if (bareName)
        return QStringLiteral("SELECT * FROM ") + source.trimmed();
    return source;
}

// A copy of the rows a recordset shows of a result it shares.
ResultRows rowsShown(const RecordsetData& data)
{
    // Copies only rows first to end() - 1, so a recordset showing one row of a kept result hands
    // over exactly that one row.
    ResultRows shown(data.rows.columnCount());
    for (int row = data.first; row < data.end(); ++row)
        shown.appendRowOf(data.rows, row);
    return shown;
}

bool writable(LockTypeEnum lock)
{
    return lock == adLockPessimistic || lock == adLockOptimistic || lock == adLockBatchOptimistic;
}

} // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

// The cursor type is ignored; only `options` and the shape of the text decide whether the source
// is widened into a SELECT of a whole table.
void Recordset::Open(const QString& source, Connection& connection, CursorTypeEnum,
                     LockTypeEnum lockType, long options)
{
    openText(commandFor(source, options), connection, {}, lockType);
}

// Text with parameters is run exactly as given and is never widened into a table SELECT.
void Recordset::Open(const QString& source, Connection& connection, const QVariantList& params,
                     CursorTypeEnum, LockTypeEnum lockType)
{
    openText(source, connection, params, lockType);
}

// Every recordset is client-side and static, whatever cursor type is asked.
void Recordset::openText(const QString& text, Connection& connection, const QVariantList& params,
                         LockTypeEnum lockType)
{
    // Checked before anything runs, so opening an open recordset never runs the statement.
    if (d)
        raiseAdoError(en::ObjectOpen);
    ResultSet result;
    connection.runOnProvider([&](Backend& b) { result = b.execute(text, params, connection.CommandTimeout()); });
    // The statement has still run; `d` stays null, so State reports closed.
    if (!result.hasRows)
        return; // an action statement leaves the recordset closed
    attach(&connection, text, new RecordsetData(std::move(result), lockType));
    // Set after attach, which replaces `d`; an empty table name from singleTable makes AddNew and
    // Delete raise NotSupported.
    if (writable(lockType))
        d->table = RecordsetWriter::singleTable(text);
}

void Recordset::attach(Connection* connection, const QString& source, RecordsetData* data)
{
    // Any data held before is dropped here.
    d.reset(data);
    d->connection = connection;
    d->source = source;
}

RecordsetData& Recordset::open() const
{
    if (!d)
        raiseAdoError(en::ObjectClosed);
    return *d;
}

void Recordset::Close()
{
    // Refused during an edit, so a pending AddNew or change is not dropped without a word.
    if (open().editMode != adEditNone)
        raiseAdoError(en::OperationNotAllowed);
    d.reset();
}

ResultSet Recordset::takeResult()
{
    if (open().editMode != adEditNone)
        raiseAdoError(en::OperationNotAllowed);
    ResultSet result;
    result.hasRows = true;
    result.columns = std::move(d->columns);
    // A shared result is const and still held by its keeper, so its shown rows are copied; owned
    // rows are moved out.
    result.rows = d->sharesRows() ? rowsShown(*d) : std::move(d->own);
    d.reset();
    return result;
}

Recordset Recordset::NextRecordset()
{
    // The later results, the connection and the source are all taken before Close destroys `d`;
    // Source() also needs the recordset open.
    std::vector<ResultSet> later = std::move(open().laterResults);
    Connection* connection = d->connection;
    const QString source = Source();
    Close();
    Recordset next;
    if (!later.empty()) {
        // The first later result becomes the next recordset and carries the rest with it, so
        // repeated calls walk the batch in order; every one is read-only.
        ResultSet first = std::move(later.front());
        later.erase(later.begin());
        first.laterResults = std::move(later);
        next.attach(connection, source, new RecordsetData(std::move(first), adLockReadOnly));
    }
    return next;
}

int Recordset::State() const
{
    return d ? adStateOpen : adStateClosed;
}

bool Recordset::BOF() const { return open().isBOF(); }
bool Recordset::Eof() const { return open().isEOF(); }

// Leaving a row that is being edited saves it first, as the classic layer does.
void Recordset::finishEdit()
{
    if (open().editMode != adEditNone)
        Update();
}

void Recordset::MoveFirst()
{
    finishEdit();
    // An empty recordset raises 3021 instead of moving.
    if (d->count() == 0)
        raiseAdoError(en::BofOrEof);
    d->position = d->first;
    d->currentDeleted = false;
}

void Recordset::MoveLast()
{
    finishEdit();
    if (d->count() == 0)
        raiseAdoError(en::BofOrEof);
    d->position = d->end() - 1;
    d->currentDeleted = false;
}

void Recordset::MoveNext()
{
    finishEdit();
    if (d->isEOF())
        raiseAdoError(en::BofOrEof);
    // After a Delete the position already points at the row that moved up, so only the flag is
    // cleared.
    if (d->currentDeleted)
        d->currentDeleted = false; // the rows after the deleted one moved up already
    else
        ++d->position;
}

void Recordset::MovePrevious()
{
    finishEdit();
    if (d->isBOF())
        raiseAdoError(en::BofOrEof);
    d->currentDeleted = false;
    --d->position;
}

long Recordset::RecordCount() const
{
    return d ? long(d->count()) : -1;
}

long Recordset::AbsolutePosition() const
{
    // Counted from the first row shown: with first 5 and position 7 the result is 3.
    return open().atRow() ? d->position - d->first + 1 : -1;
}

Fields Recordset::fields() const
{
    return Fields(&open());
}

void Recordset::AddNew()
{
    finishEdit();
    if (d->table.isEmpty())
        raiseAdoError(vb::errnum::NotSupported);
    // Kept so that CancelUpdate can go back to the row that was current before the add.
    d->positionBeforeAdd = d->position;
    d->buffer = Row(d->columns.size());
    // All flags start false, so insertRow sends only the columns actually set.
    d->changed = QVector<bool>(d->columns.size(), false);
    d->editMode = adEditAdd;
    d->currentDeleted = false;
}

void Recordset::Update()
{
    RecordsetData& data = open();
    if (data.editMode == adEditAdd) {
        // Written to the database first: if insertRow throws, the edit mode and buffer stay as
        // they are and the add remains pending.
        RecordsetWriter::insertRow(data);
        data.own.append(data.buffer);
        // The new row goes at the end of the owned rows and becomes the current row.
        data.position = int(data.own.size()) - 1;
    } else if (data.editMode == adEditInProgress) {
        RecordsetWriter::updateRow(data);
        data.own.replace(data.position, data.buffer);
    }
    data.editMode = adEditNone;
    data.buffer.clear();
}

void Recordset::CancelUpdate()
{
    RecordsetData& data = open();
    // A cancelled add returns to the row that was current before it; a cancelled edit keeps its
    // position.
    if (data.editMode == adEditAdd)
        data.position = data.positionBeforeAdd;
    data.editMode = adEditNone;
    data.buffer.clear();
}

void Recordset::Delete()
{
    RecordsetData& data = open();
    if (data.table.isEmpty())
        raiseAdoError(vb::errnum::NotSupported);
    // A row being added exists nowhere yet, so deleting it only cancels the add and nothing is
    // run.
    if (data.editMode == adEditAdd) {
        CancelUpdate();
        return;
    }
    if (!data.atRow())
        raiseAdoError(en::BofOrEof);
    // The edit mode is cleared before the write, so after a failed delete no edit is pending.
    data.editMode = adEditNone;
    RecordsetWriter::deleteRow(data);
    data.own.removeAt(data.position);
    // The removed index now holds the next row; the flag makes atRow false until the next move.
    data.currentDeleted = true;
}

int Recordset::EditMode() const { return open().editMode; }
QString Recordset::Source() const
{
    RecordsetData& data = open();
    // Written on the first call only; clearing the pointer makes later calls return the stored
    // text.
    if (data.writeSource) {
        data.source = data.writeSource(data.sourceParts);
        data.writeSource = nullptr;
    }
    return data.source;
}

CursorTypeEnum Recordset::CursorType() const { return adOpenStatic; }
// A closed recordset reports read-only instead of raising.
LockTypeEnum Recordset::LockType() const { return d ? d->lockType : adLockReadOnly; }
Connection* Recordset::ActiveConnection() const { return d ? d->connection : nullptr; }

} // namespace ado
