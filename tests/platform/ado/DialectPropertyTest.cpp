// Seeded random scripts in the SQL Server dialect, run on SQLite: every
// literal arrives byte for byte, every statement runs once (none dropped, none
// merged with its neighbour), and the translator's work grows with the text.
#include "AdoFixture.h"

#include "platform/ado/SqlTokenizer.h"
#include "platform/ado/sqlite/SqlServerDialect.h"

#include <map>
#include <optional>
#include <random>

using ado::sqlite::SqlServerDialect;

namespace {

using Rows = std::map<int, QString>;

// Builds scripts from the dialect's constructs: owner and bracketed names,
// N'..', TOP, table hints, ISNULL, CONVERT, "+" between texts, DELETE without
// FROM, qualified SET targets, nested parentheses; with comments of both
// kinds and CR, LF or CR LF line ends between and inside statements, and
// transaction statements and SET NOCOUNT on lines of their own or sharing a
// line with the statements around them. It keeps the rows the script must
// leave.
class ScriptMaker {
public:
    explicit ScriptMaker(quint32 seed) : m_rng(seed) {}

    struct Script {
        QString text;
        int statements = 0; // what the translation must return
        Rows rows;          // what the table holds afterwards
    };

    Script make(int count, Rows rows = {})
    {
        m_script = {};
        m_script.rows = std::move(rows);
        m_nextKey = m_script.rows.empty() ? 1 : m_script.rows.rbegin()->first + 1;
        std::optional<Rows> saved; // the rows at BEGIN TRAN, while one is open
        for (int i = 0; i < count; ++i) {
            if (!saved && chance(15)) {
                control(pick({"BEGIN TRAN", "BEGIN TRANSACTION", "BEGIN TRAN T1", "begin tran"}));
                saved = m_script.rows;
            }
            if (chance(8)) {
                control(pick({"SET NOCOUNT ON", "SET NOCOUNT OFF"}));
                --m_script.statements; // dropped: it changes nothing here
            }
            change();
            if (saved && chance(20)) {
                if (chance(35)) {
                    m_script.rows = *saved;
                    control(pick({"ROLLBACK TRAN", "ROLLBACK", "ROLLBACK TRANSACTION"}));
                } else {
                    control(pick({"COMMIT TRAN", "COMMIT TRANSACTION T1", "COMMIT", "COMMIT WORK"}));
                }
                saved.reset();
            }
        }
        if (saved)
            control("COMMIT TRANSACTION");
        return m_script;
    }

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(int percent) { return below(100) < percent; }
    QString pick(std::initializer_list<const char*> texts) { return QString::fromUtf8(texts.begin()[below(int(texts.size()))]); }

    QString lineEnd() { return pick({"\r", "\n", "\r\n"}); }

    // Text for a literal, drawn from pieces that look like SQL or break it.
    QString literal()
    {
        static const char* const pieces[] = {
            "a", "Z", "0", " ", "'", "''", "\r", "\n", "\r\n", "--", "/*", "*/", ";", "[x]", "N'", "TOP 5",
            "with(nolock)", "+", "BEGIN TRAN", "COMMIT", "GO", "\xC3\xB1", "\xE2\x82\xAC", "\xC3\xBF",
            "\xF0\x9F\x98\x80", "\t", "\"", "?", "dbo.", "DELETE T", "(", ")",
        };
        QString out;
        for (int n = below(7); n > 0; --n)
            out += QString::fromUtf8(pieces[below(int(std::size(pieces)))]);
        return out;
    }

    QString quoted(const QString& raw) { return (chance(30) ? QStringLiteral("N'") : QStringLiteral("'")) + QString(raw).replace(u'\'', QStringLiteral("''")) + u'\''; }

    QString comment()
    {
        QString text = literal().remove(u'\r').remove(u'\n');
        while (text.contains(QLatin1String("/*")) || text.contains(QLatin1String("*/")))
            text.remove(QStringLiteral("/*")).remove(QStringLiteral("*/"));
        if (chance(50))
            return QStringLiteral("-- ") + text + lineEnd();
        return chance(20) ? QStringLiteral("/* a /* ") + text + QStringLiteral(" */ b */") : QStringLiteral("/*") + text + QStringLiteral("*/");
    }

    // Between two words of a statement.
    QString gap()
    {
        const int r = below(100);
        if (r < 75)
            return QStringLiteral(" ");
        if (r < 85)
            return lineEnd();
        return u' ' + comment();
    }

    // Between two statements; on one line only where one is a transaction
    // statement or SET NOCOUNT, which end themselves.
    QString separator(bool control)
    {
        const int r = below(100);
        if (control && r < 40)
            return chance(50) ? QStringLiteral(" ") : QStringLiteral(" /* c */ ");
        if (r < 60)
            return lineEnd();
        if (r < 75)
            return chance(50) ? QStringLiteral(";") : QStringLiteral("; ");
        if (r < 90)
            return QStringLiteral(" -- ") + literal().remove(u'\r').remove(u'\n') + lineEnd();
        return lineEnd() + lineEnd();
    }

    void append(const QString& statement, bool control)
    {
        if (!m_script.text.isEmpty())
            m_script.text += separator(control || m_lastWasControl);
        m_script.text += statement;
        m_lastWasControl = control;
        ++m_script.statements;
    }

    void control(const QString& words)
    {
        QStringList parts = words.split(u' ');
        QString text = parts.takeFirst();
        for (const QString& part : parts)
            text += (chance(80) ? QStringLiteral(" ") : QStringLiteral(" /* x */ ")) + part;
        append(text, true);
    }

    QString joined(const QStringList& words)
    {
        QString text = words.first();
        for (int i = 1; i < words.size(); ++i)
            text += gap() + words[i];
        return text;
    }

    int anyKey()
    {
        auto it = m_script.rows.begin();
        std::advance(it, below(int(m_script.rows.size())));
        return it->first;
    }

    // One statement that inserts, changes or deletes a row.
    void change()
    {
        const int kind = m_script.rows.empty() ? below(5) : below(8);
        const int key = kind < 5 ? m_nextKey++ : anyKey();
        const QString k = QString::number(key);
        const QString value = literal();
        const QString other = literal();
        QString text;
        switch (kind) {
        case 0:
            text = joined({"INSERT", "INTO", "dbo.P", "(K, V)", "VALUES", "(" + k + ",", quoted(value) + ")"});
            break;
        case 1:
            text = joined({"INSERT", "INTO", "[P]", "(K,", "V)", "SELECT", "TOP", "1", k + ",", quoted(value),
                           "FROM", "ONE", "with(nolock)"});
            break;
        case 2:
            text = joined({"INSERT", "INTO", "P", "(K, V)", "VALUES", "(" + k + ",", "ISNULL(NULL,", quoted(value) + "))"});
            break;
        case 3: {
            const int depth = below(40);
            text = joined({"INSERT", "INTO", "P", "(K, V)", "VALUES",
                           "(" + QString(depth, u'(') + k + QString(depth, u')') + ",",
                           "CONVERT(VARCHAR(400),", quoted(value), "+", quoted(other) + "))"});
            m_script.rows[key] = value + other;
            append(text, false);
            return;
        }
        case 4:
            text = joined({"INSERT", "INTO", "P", "(K, V)", "VALUES", "(" + k + ",", quoted(value) + ")"});
            break;
        case 5:
            text = joined({"UPDATE", "P", "SET", "V", "=", quoted(value), "WHERE", "K", "=", k});
            break;
        case 6:
            append(joined({"DELETE", chance(50) ? "P" : "FROM P", "WHERE", "K", "=", k}), false);
            m_script.rows.erase(key);
            return;
        default:
            text = joined({"UPDATE", "dbo.P", "SET", "P.V", "=", quoted(value), "+", "V", "WHERE", "K", "=", k});
            m_script.rows[key] = value + m_script.rows[key];
            append(text, false);
            return;
        }
        m_script.rows[key] = value;
        append(text, false);
    }

    std::mt19937 m_rng;
    Script m_script;
    int m_nextKey = 1;
    bool m_lastWasControl = false;
};

class DialectProperty : public AdoFixture {
protected:
    void SetUp() override
    {
        AdoFixture::SetUp();
        cnn.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
        cnn.Execute(QStringLiteral("CREATE TABLE P (K INT PRIMARY KEY, V VARCHAR(400))\r"
                                   "CREATE TABLE ONE (X INT)\rINSERT INTO ONE VALUES (1)"));
    }

    Rows stored()
    {
        Rows rows;
        ado::Recordset rs = cnn.Execute(QStringLiteral("SELECT K, V FROM P ORDER BY K"));
        for (; !rs.Eof(); rs.MoveNext())
            rows[rs.fields().Item(0).Value().toInt()] = rs.fields().Item(1).Value().toString();
        return rows;
    }
};

QString shown(const Rows& rows)
{
    QString out;
    for (const auto& [k, v] : rows)
        out += QStringLiteral("%1=[%2] ").arg(k).arg(QString(v).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n")));
    return out;
}

TEST_F(DialectProperty, RandomScriptsRunEveryStatementWithTheirLiteralsIntact)
{
    for (quint32 seed = 1; seed <= 500; ++seed) {
        ScriptMaker maker(seed);
        const ScriptMaker::Script script = maker.make(1 + int(seed % 12), stored());
        const QString where = QStringLiteral("seed %1:\n%2").arg(seed).arg(script.text);
        EXPECT_EQ(SqlServerDialect().translate(script.text).size(), script.statements) << qPrintable(where);
        try {
            cnn.Execute(script.text);
        } catch (const vb::VbError& e) {
            ADD_FAILURE() << qPrintable(e.description()) << "\n" << qPrintable(where);
            return;
        }
        EXPECT_FALSE(cnn.InTransaction()) << qPrintable(where);

        const Rows rows = stored();
        if (rows != script.rows) {
            ADD_FAILURE() << qPrintable(where) << "\nexpected " << qPrintable(shown(script.rows)) << "\nstored   "
                          << qPrintable(shown(rows));
            return;
        }
    }
}

// Token reads per token of the text, for a small and a large text of the
// same shape: a translator whose work grows with the text keeps the figure;
// one that rescans (a nested part from each level, a script from each
// statement) multiplies it by the growth.
double readsPerToken(const QString& text)
{
    SqlServerDialect dialect;
    dialect.translate(text);
    return double(dialect.tokenReads()) / double(ado::sql::tokenize(text).size());
}

QString nested(const char* open, const char* close, int depth)
{
    QString text = QStringLiteral("'x' + A");
    for (int i = 0; i < depth; ++i)
        text = QString::fromLatin1(open) + text + QString::fromLatin1(close);
    return QStringLiteral("SELECT ") + text + QStringLiteral(" FROM T");
}

TEST(DialectWork, GrowsWithTheTextNotItsSquare)
{
    const QString script = ScriptMaker(7).make(40).text;
    const auto chain = [](int terms) { return QStringLiteral("SELECT 'a'") + QStringLiteral(" + 'b'").repeated(terms); };
    const struct {
        const char* shape;
        QString small;
        QString large; // eight times as long
    } cases[] = {
        {"script", script, QStringList(8, script).join(QStringLiteral("\r\n"))},
        {"parentheses", nested("(", ")", 100), nested("(", ")", 800)},
        {"functions", nested("ISNULL(", ", '')", 100), nested("ISNULL(", ", '')", 800)},
        {"casts", nested("CAST(", " AS VARCHAR(10))", 100), nested("CAST(", " AS VARCHAR(10))", 800)},
        {"conversions", nested("CONVERT(VARCHAR(10), ", ")", 100), nested("CONVERT(VARCHAR(10), ", ")", 800)},
        {"subqueries", nested("(SELECT TOP 1 ", " FROM T)", 100), nested("(SELECT TOP 1 ", " FROM T)", 800)},
        {"chain", chain(500), chain(4000)},
    };
    for (const auto& c : cases) {
        const double small = readsPerToken(c.small);
        const double large = readsPerToken(c.large);
        EXPECT_LT(large, small * 1.5) << c.shape << ": " << small << " reads per token, then " << large;
    }
}

} // namespace
