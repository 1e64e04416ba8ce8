/*
 * Checks that SentenciaStock gives the same stored row whether it is run as literal SQL text or as
 * a prepared statement with bound values. Statements are built either with insert from column
 * names and Valor lists, or piece by piece with sql, texto and numero. guardada stores each form
 * in turn and reads the row back with quote(), so the two forms must also agree on each value's
 * type.
 */
#include "StockFixture.h"

#include "vouchers/stock_posting/LiteralesStock.h"
#include "vouchers/stock_posting/SentenciaStock.h"

using vouchers::stock::Numero;
using vouchers::stock::SentenciaStock;

namespace {

// A statement run as its text and run prepared stores the same values, to
// the type: what both statement modes of a posting rely on.
class SentenciaStockTest : public StockTest {
protected:
    // Runs the statement on an empty V_MV_STOCK in the form its mode calls for and returns the
    // stored row. quote() prints text in quotes and numbers bare, so a number stored as text would
    // not compare equal.
    QStringList guardada(const SentenciaStock& sentencia)
    {
        run({QStringLiteral("DELETE FROM V_MV_STOCK")});
        db::DB_Dll& db = startup::gDB();
        long registros = 0;
        if (sentencia.preparada()) {
            // If preparing fails the case is reported, and the execute is skipped so the null
            // pointer is not dereferenced.
            const std::unique_ptr<ado::PreparedStatement> preparada = db.PreparaSentencia(sentencia.texto());
            EXPECT_TRUE(preparada);
            if (preparada)
                db.EjecutaPreparada(*preparada, sentencia.valores(), registros);
        } else {
            QString texto = sentencia.texto();
            db.EjecutaConsultaSQL(texto, registros);
        }
        // Database errors are read from the connection, because neither execute path's result is
        // checked here.
        EXPECT_EQ(db.gCnn().errors().Count(), 0);
        return rows(QStringLiteral("SELECT quote(TC), quote(IDCOMPROBANTE), quote(IDCOMPLEMENTO), quote(SECUENCIA), "
                                   "quote(FECHA), quote(DESCRIPCION), quote(NROLOTE), quote(CANTIDAD), "
                                   "quote(CANTIDADUD), quote(EQUIV_UDBASE), quote(ID_ORIGEN) FROM V_MV_STOCK"));
    }
};

TEST_F(SentenciaStockTest, PreparedRowsStoreWhatTheirLiteralsStore)
{
    const QStringList columnas = {QStringLiteral("TC"),          QStringLiteral("IDCOMPROBANTE"),
                                  QStringLiteral("IDCOMPLEMENTO"), QStringLiteral("SECUENCIA"),
                                  QStringLiteral("FECHA"),       QStringLiteral("DESCRIPCION"),
                                  QStringLiteral("NROLOTE"),     QStringLiteral("CANTIDAD"),
                                  QStringLiteral("CANTIDADUD"),  QStringLiteral("EQUIV_UDBASE"),
                                  QStringLiteral("ID_ORIGEN")};
    using Valor = SentenciaStock::Valor;
    const auto texto = [](const QString& t) { return Valor::texto(t); };
    const auto numero = [](double n) { return Valor::numero(vb::Currency::fromDouble(n)); };
    // Values cover an apostrophe, NULL, signed and 20-digit cifras, four-decimal numbers and an
    // empty text, in both statement forms.
    const std::vector<Valor> casos[] = {
        {texto("RM"), texto("000100000001X"), Valor::cifras("0"), numero(1), texto("2024-03-09T00:00:00"),
         texto("O'Hara"), Valor::nulo(), numero(-2.5), numero(0.1), numero(1), numero(0)},
        {texto("AJP"), texto(QString()), Valor::cifras("+5"), numero(2.5), texto("2024-03-09T00:00:00"), texto("''"),
         texto("   123"), numero(1234567.1234), numero(-0.0001), numero(12.3456), Valor::nulo()},
        {texto("AJN"), texto("x"), Valor::cifras("-3"), Valor::cifras("99999999999999999999"), Valor::nulo(),
         texto("Niño, 5\""), texto("L1"), numero(-7), numero(3.0001), numero(0.3333), numero(12.5)},
    };
    for (std::vector<Valor> valores : casos) {
        // A text with a quote goes in as its literal does.
        valores[5] = texto("D'Este");
        const SentenciaStock texto = SentenciaStock::insert(false, QStringLiteral("V_MV_STOCK"), columnas, valores);
        const SentenciaStock preparada = SentenciaStock::insert(true, QStringLiteral("V_MV_STOCK"), columnas, valores);
        // The literal form doubles the apostrophe. The prepared form has one placeholder per
        // column and carries the value apart.
        EXPECT_TRUE(texto.texto().contains(QLatin1String("'D''Este'")));
        EXPECT_EQ(preparada.texto().count(QLatin1Char('?')), columnas.size());
        EXPECT_EQ(guardada(texto), guardada(preparada)) << texto.texto().toStdString();
    }
}

// A number added to a statement, as an update of the entry adds its amount.
TEST_F(SentenciaStockTest, PreparedNumbersStoreWhatTheirLiteralsStore)
{
    for (const double importe : {15.0, -3.0, 0.0, 12.5, -0.0001, 1234567.1234}) {
        const vb::Currency valor = vb::Currency::fromDouble(importe);
        // A default SentenciaStock builds literal text, and true builds a prepared statement.
        SentenciaStock texto, preparada(true);
        for (SentenciaStock* s : {&texto, &preparada}) {
            s->sql(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, CANTIDAD, EQUIV_UDBASE) VALUES ("))
                .texto(QStringLiteral("AJP"))
                .sql(QStringLiteral(","))
                .texto(QStringLiteral("000100000001X"))
                .sql(QStringLiteral(","))
                .numero(valor)
                .sql(QStringLiteral(","))
                .numero(valor)
                .sql(QStringLiteral(")"));
        }
        // In text mode the number appears as the Numero literal of the same amount.
        EXPECT_TRUE(texto.texto().contains(Numero(importe))) << importe;
        // Only the texto and numero calls bind values, two each; the sql fragments add none, hence
        // four values.
        EXPECT_EQ(preparada.valores().size(), 4);
        EXPECT_EQ(guardada(texto), guardada(preparada)) << importe;
    }
}

} // namespace
