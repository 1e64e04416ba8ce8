#pragma once

#include <QString>

namespace ado::sql {

// How a statement text moves the transaction nesting: BEGIN TRAN[SACTION],
// BEGIN WORK, START TRANSACTION and a bare BEGIN statement open one level,
// COMMIT and a bare END statement close one, ROLLBACK and ABORT close all;
// a rollback to a savepoint (ROLLBACK TO [SAVEPOINT] s, or ROLLBACK TRAN s
// after SAVE TRAN s) closes none. The words are read once per text, as SQL
// (not inside a literal, a quoted name or a comment), and kept as one step
// that applies to any nesting: a script of thousands of statements is read
// once, whatever is asked of it afterwards.
// Whether a text may hold a word that moves the nesting, in one look at each
// character: false only when no reading could find one, so that most texts
// need not be read as SQL. A text holding a character outside ASCII that may
// stand for one of its letters (the Kelvin sign, the dotted and dotless I)
// is answered true.
bool mayMoveNesting(const QString& sql);

class TransactionWords {
public:
    explicit TransactionWords(const QString& sql);

    // The nesting after the text, from `depth` before it.
    int depthAfter(int depth) const;
    // A rollback anywhere in the text.
    bool rollsBack() const { return m_rollsBack; }
    // The text may move the nesting otherwise than depthAfter says: a word
    // under IF, WHILE or ELSE, in a CATCH block or a routine's body, run as
    // dynamic SQL (EXEC, DO), or a rollback to a name the text did not save
    // or begin (a savepoint of an earlier text, or the transaction itself).
    bool uncertain() const { return m_uncertain; }

private:
    void read(const QString& sql);

    // depthAfter(d) = max((m_rollsBack ? 0 : d) + m_shift, m_floor)
    bool m_rollsBack = false;
    bool m_uncertain = false;
    int m_shift = 0;
    int m_floor = 0;
};

} // namespace ado::sql
