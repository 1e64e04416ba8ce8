#pragma once

#include "platform/ado/SqlTokenizer.h"

#include <QString>
#include <QStringList>

#include <utility>

namespace db {

// The statement rewriters work on the text with the inside of every string
// literal and every comment hidden, so that a value typed by a user
// ('LAPTOP ', 'MV_ASIENTOS ', '1/2') or a remark is never taken for SQL. The
// quotes and comment marks stay visible: an empty literal '' still reads as
// two apostrophes.
//
//   LiteralMask mask(sql);
//   QString text = mask.text();      // rewrite this
//   return mask.restore(text);       // literals back as they were
class LiteralMask {
public:
    explicit LiteralMask(const QString& sql);

    const QString& text() const { return m_text; }
    // Puts every hidden literal back; works on any piece of text() too.
    QString restore(const QString& masked) const;

private:
    void hide(qsizetype start, QStringView piece, const ado::sql::LiteralParts& parts);
    void appendToken(qsizetype index);

    QString m_sql;                                  // the text as given
    QString m_text;
    QList<std::pair<qsizetype, qsizetype>> m_contents; // each literal's start and length in m_sql
};

// `sql` with every occurrence of `what` outside string literals removed,
// letter case ignored.
QString removeOutsideLiterals(const QString& sql, const QString& what);

} // namespace db
