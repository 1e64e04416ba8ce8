/*
 * Checks how one grid row becomes rows of V_MV_STOCK. Each test fills the grid with filas, asks
 * postea for statements with GeneraSentenciaSQL, runs the returned SqlTemp with ejecuta, and reads
 * the stored columns back. A test may also check what posting wrote into the grid and into the
 * returned ParametrosStock. The fixture's grid and database carry over between posts, so postaYLee
 * empties V_MV_STOCK and MV_ASIENTOS before each post.
 */
#include "StockFixture.h"

using vouchers::ParametrosStock;

namespace {

class FilaMovimientoTest : public StockTest {
protected:
    // Reads the given column expressions from every stock row in ID order, with one line per row,
    // so a single comparison covers a whole multi-row post.
    QString columnas(const QString& lista)
    {
        return rows(QStringLiteral("SELECT ") + lista + QStringLiteral(" FROM V_MV_STOCK ORDER BY ID")).join(QLatin1Char('\n'));
    }
    // Posts one row under voucher type tc and returns the chosen columns. It takes p by value so
    // each case can preset arguments without touching the caller's copy.
    QString postaYLee(const QString& tc, const QString& fila, const QString& lista, ParametrosStock p = {})
    {
        // Clears the entry table too, so one case's rows cannot show up in the next case's reads.
        run({QStringLiteral("DELETE FROM V_MV_STOCK"), QStringLiteral("DELETE FROM MV_ASIENTOS")});
        filas({fila});
        // Forced on, because the read below depends on ejecuta running the returned SqlTemp.
        p.GeneraSentenciaSQL = true;
        p = postea(tc, p);
        EXPECT_FALSE(p.HayError);
        ejecuta(p.SqlTemp);
        // If p.HayError was set, this read usually comes back empty, and the case fails twice with
        // its name attached.
        return columnas(lista);
    }
};

TEST_F(FilaMovimientoTest, PlainRowWritesEveryColumn)
{
    // Grid figures are written with a decimal comma ("12,5") and are expected back with a point
    // (12.5). Quantity 3 under RM is stored as -3, and cells 63=2,5 and 64=3,5 come back as
    // CANT_BL -2 and CANT_KG -4, so halves round to the even neighbour.
    filas({QStringLiteral("0=A1;1=Tornillo largo;4=P1;5=UN;7=3;9=1;11=5;14=12,5;17=10,33;38=0;40=1;93=0,5;"
                          "19=0;20=0;61=0;41=UN;80=7;63=2,5;64=3,5")});
    ParametrosStock p;
    p.GeneraSentenciaSQL = true;
    p = postea(QStringLiteral("RM"), p);
    ejecuta(p.SqlTemp);
    // COALESCE turns SQL NULL into the text NULL, so a NULL column can be told from an empty one,
    // as CONTROLADOPOR ('' here) and IDORIGEN (NULL here) show.
    const QString nulos = QStringLiteral("COALESCE(%1, 'NULL')");
    QStringList lista;
    for (const char* c : {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "FECHA", "IDCAJA", "IDDEPOSITO",
                          "IDDEPOSITO_DESTINO", "IDPOSICION", "IDARTICULO", "DESCRIPCION", "NROLOTE", "CONTROLADOPOR",
                          "IDORIGEN", "NROSERIE", "IDUNIDAD", "CANTIDAD", "CANTIDADUD", "IDUNIDADBASE",
                          "CUENTAPROVEEDOR", "IDMOTIVOSTOCK", "PRECIOVENTA", "IMPORTE_S_IVA", "COSTO", "IMPUESTOS",
                          "DTOITEM", "TC_ORIGEN", "IDCOMPROBANTE_ORIGEN", "ID_ORIGEN", "IVARI", "IVARNI",
                          "IDTECNICO", "EQUIV_UDBASE", "IDINSERT", "IDCOMPULSA", "OFERTA", "IDVENDEDOR",
                          "IMPORTE_UD", "UD_PR", "UNEGOCIO", "ARTMONEDA", "ARTCOTIZACION", "ENCOMODATO", "CANT_BL",
                          "CANT_KG", "CANT_M3"})
        lista << nulos.arg(QString::fromLatin1(c));
    // Codes such as IDCAJA, IDMOTIVOSTOCK and UNEGOCIO are expected right-aligned to four
    // characters ("   9"), while IDDEPOSITO keeps "0001".
    EXPECT_EQ(columnas(lista.join(QLatin1Char(','))),
              QStringLiteral("RM|000100000001X|0|1|2024-03-09T00:00:00.000|   1|0001|NULL|P1|A1|Tornillo largo|NULL|"
                             "|NULL|NULL|UN|-3|-3|UN|2.1.01|   9|12.5|10.33|10|1.5|5|NULL|NULL|0|21|0|NULL|1|7|0|0|"
                             "|0||   1|   1|1|0|-2|-4|0"));
    // Cells written back into the caller's grid.
    EXPECT_EQ(grid.TextMatrix(1, 8), QStringLiteral("1"));
    // Posting also writes cells back: cell 9 was given "1" and comes back padded as "   1", and
    // cells 8 and 76 are filled although the row left them empty.
    EXPECT_EQ(grid.TextMatrix(1, 76), QStringLiteral("0"));
    EXPECT_EQ(grid.TextMatrix(1, 9), QStringLiteral("   1"));
    EXPECT_EQ(grid.TextMatrix(1, 74), QStringLiteral("3"));
    // The prepared arguments come back.
    EXPECT_EQ(p.IdDeposito, QStringLiteral("'0001'"));
    // The prepared arguments come back in their SQL-ready form: the deposit quoted ("'0001'"), the
    // motive padded, and an absent origin as the word NULL.
    EXPECT_EQ(p.IdMotivoStock, QStringLiteral("   9"));
    EXPECT_EQ(p.TcOrigen, QStringLiteral("NULL"));
}

TEST_F(FilaMovimientoTest, ColumnRules)
{
    // Cells 19, 20 and 61 are set to 0 so the row is posted whole, with no lots, serials or sizes.
    // Cases append more cells to this base.
    const QString base = QStringLiteral("0=A1;7=2;19=0;20=0;61=0;");
    // One case: voucher type, grid row, an optional change to the arguments, the column expression
    // to read, and its expected value.
    struct Caso {
        const char* nombre;
        QString tc;
        QString fila;
        std::function<void(ParametrosStock&)> args;
        QString columna;
        QString valor;
    };
    // Where a case's args name a value ELDELGRID, the expected result shows that the row's own
    // cell or the default wins over that argument.
    const Caso casos[] = {
        {"supplier account of the article", QStringLiteral("RM"), base, {}, QStringLiteral("CUENTAPROVEEDOR"),
         QStringLiteral("2.1.01")},
        {"article without supplier account", QStringLiteral("RM"), QStringLiteral("0=A2;7=2"), {},
         QStringLiteral("COALESCE(CUENTAPROVEEDOR, 'NULL')"), QStringLiteral("NULL")},
        {"empty account", QStringLiteral("RM"), base, [](ParametrosStock& p) { p.Cuenta.clear(); },
         QStringLiteral("COALESCE(CUENTAPROVEEDOR, 'NULL')"), QString()},
        {"grid cost", QStringLiteral("RM"), base + QStringLiteral("38=7,25"), {}, QStringLiteral("COSTO"),
         QStringLiteral("7.25")},
        {"purchases write no complement", QStringLiteral("FCC"), base, {},
         QStringLiteral("COALESCE(IDCOMPLEMENTO, 'NULL')"), QStringLiteral("NULL")},
        {"packages halves to even on egress", QStringLiteral("RM"), base + QStringLiteral("63=2,5"), {},
         QStringLiteral("CANT_BL"), QStringLiteral("-2")},
        {"packages halves to even on ingress", QStringLiteral("AJP"), base + QStringLiteral("63=3,5"), {},
         QStringLiteral("CANT_BL"), QStringLiteral("4")},
        {"apostrophes stay in the description", QStringLiteral("RM"), base + QStringLiteral("1=Llave O'Hara"), {},
         QStringLiteral("DESCRIPCION"), QStringLiteral("Llave O'Hara")},
        {"technician", QStringLiteral("RM"), base, [](ParametrosStock& p) { p.IdTecnico = QStringLiteral("5"); },
         QStringLiteral("IDTECNICO"), QStringLiteral("   5")},
        {"exempt row keeps rate 0", QStringLiteral("RM"), base + QStringLiteral("16=-1"), {}, QStringLiteral("IVARI"),
         QStringLiteral("0")},
        {"row rate", QStringLiteral("RM"), base + QStringLiteral("33=10,5"), {}, QStringLiteral("IVARI"),
         QStringLiteral("10.5")},
        {"deposit of the row", QStringLiteral("RM"), base + QStringLiteral("6=3"),
         [](ParametrosStock& p) { p.IdDeposito = QStringLiteral("ELDELGRID"); }, QStringLiteral("IDDEPOSITO"),
         QStringLiteral("   3")},
        {"row without deposit takes the default", QStringLiteral("RM"), base,
         [](ParametrosStock& p) { p.IdDeposito = QStringLiteral("ELDELGRID"); }, QStringLiteral("IDDEPOSITO"),
         QStringLiteral("0001")},
        {"motive of the row", QStringLiteral("RM"), base + QStringLiteral("86=3"),
         [](ParametrosStock& p) { p.IdMotivoStock = QStringLiteral("ELDELGRID"); }, QStringLiteral("IDMOTIVOSTOCK"),
         QStringLiteral("   3")},
        {"motive loses its quotes", QStringLiteral("RM"), base,
         [](ParametrosStock& p) { p.IdMotivoStock = QStringLiteral("'2'"); }, QStringLiteral("IDMOTIVOSTOCK"),
         QStringLiteral("   2")},
        {"origin of the row", QStringLiteral("RM"), base + QStringLiteral("34=NP  000100000009X"),
         [](ParametrosStock& p) {
             // These argument values are expected to be replaced by the origin in cell 34, "NP
             // 000100000009X", which comes back split as NP and 000100000009X.
             p.TcOrigen = QStringLiteral("ELDELGRID");
             p.ComprobanteOrigen = QStringLiteral("ELDELGRID");
         },
         QStringLiteral("TC_ORIGEN || '/' || IDCOMPROBANTE_ORIGEN"), QStringLiteral("NP/000100000009X")},
        {"origin given", QStringLiteral("RM"), base,
         [](ParametrosStock& p) {
             // With no origin cell in the row, the origin given in the arguments is stored as it
             // is.
             p.TcOrigen = QStringLiteral("NP");
             p.ComprobanteOrigen = QStringLiteral("000100000003X");
         },
         QStringLiteral("TC_ORIGEN || '/' || IDCOMPROBANTE_ORIGEN"), QStringLiteral("NP/000100000003X")},
        {"lot origin", QStringLiteral("RM"), base, [](ParametrosStock& p) { p.LoteOrigen = QStringLiteral("2"); },
         QStringLiteral("IDORIGEN"), QStringLiteral("   2")},
        {"customs", QStringLiteral("RM"), base, [](ParametrosStock& p) { p.Aduana = QStringLiteral(" D'12 "); },
         QStringLiteral("CONTROLADOPOR"), QStringLiteral("D'12")},
        {"lot longer than its width", QStringLiteral("AJP"),
         QStringLiteral("0=A1;7=2;19=0;20=-1;61=0;21=|") + QString(30, QLatin1Char('L')) + QLatin1Char('|'), {},
         QStringLiteral("NROLOTE"), QString(25, QLatin1Char('L'))},
        {"weighable row", QStringLiteral("AJP"), base + QStringLiteral("76=-1;74=2,5;41=KG"), {},
         QStringLiteral("CANTIDADUD || '/' || IDUNIDADBASE"), QStringLiteral("2.5/KG")},
    };
    // Each case starts from fresh arguments, so a change made for one case does not reach the
    // next.
    for (const Caso& c : casos) {
        ParametrosStock p;
        if (c.args)
            c.args(p);
        EXPECT_EQ(postaYLee(c.tc, c.fila, c.columna, p), c.valor) << c.nombre;
    }
}

// Business unit "Null" is stored as SQL NULL, and LenDescripcion 30 cuts a 40-character
// description to 30.
TEST_F(FilaMovimientoTest, NullBusinessUnitAndDescriptionLength)
{
    startup::gUNegocio = QStringLiteral("Null");
    ajuste(QStringLiteral("LenDescripcion"), QStringLiteral("30"));
    // Runs after the setting is changed; the expected 30-character cut shows that the posting then
    // uses the new length.
    nuevaClase();
    EXPECT_EQ(postaYLee(QStringLiteral("RM"), QStringLiteral("0=A1;7=1;1=") + QString(40, QLatin1Char('x')),
                        QStringLiteral("COALESCE(UNEGOCIO, 'NULL') || '/' || DESCRIPCION")),
              QStringLiteral("NULL/") + QString(30, QLatin1Char('x')));
}

TEST_F(FilaMovimientoTest, TransferRowsNameTheirOwnOrigin)
{
    // Two rows taken from deposits 2 and 3 and sent to deposit 9.
    filas({QStringLiteral("0=A1;7=1;6=2;19=0;20=0;61=0"), QStringLiteral("0=A2;7=4;6=3;19=0;20=0;61=0")});
    ParametrosStock p;
    p.IdDeposito = QStringLiteral("ELDELGRID");
    p.IdDepositoDestino = QStringLiteral("9");
    p.EsTransferencia = true;
    p.GeneraSentenciaSQL = true;
    // A transfer posts every row twice: first as egress from the row's own deposit with the
    // destination named (quantities -1 and -4), then as ingress into 9 naming the row's deposit as
    // the second deposit column (1 and 4). Sequences 1 to 4 run across both passes.
    p = postea(QStringLiteral("TR"), p);
    ejecuta(p.SqlTemp);
    EXPECT_EQ(movimientos(),
              (QStringList{QStringLiteral("TR|000100000001X|1|A1|NULL|NULL|   2|   9|-1|-1"),
                           QStringLiteral("TR|000100000001X|2|A2|NULL|NULL|   3|   9|-4|-4"),
                           QStringLiteral("TR|000100000001X|3|A1|NULL|NULL|   9|   2|1|1"),
                           QStringLiteral("TR|000100000001X|4|A2|NULL|NULL|   9|   3|4|4")}));
}

} // namespace
