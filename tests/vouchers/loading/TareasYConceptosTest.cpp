/*
 * Loads a stored RM delivery note that has task lines and other concepts, and checks what lands in
 * the tareas and otros grids. The fixture stores the header; tarea and concepto add its stored
 * rows. concepto stores the amount without VAT as half the amount, so the two amount columns of
 * otros differ by a factor of 2.
 */
#include "LoadingFixture.h"

#include "platform/win/ProgramFolder.h"

using namespace vouchers;

namespace {

class TareasYConceptosTest : public LoadingTest {
protected:
    // The rate of 2 is what ConvertirMoneda multiplies by: 10 an hour loads as 20,00.
    TareasYConceptosTest() { cabecera(QStringLiteral("RM"), kId, {{QStringLiteral("COTIZACION"), 2}}); }

    void tarea(const QVariantMap& extra)
    {
        QVariantMap fila = extra;
        fila[QStringLiteral("TC")] = QStringLiteral("RM");
        fila[QStringLiteral("IDCOMPROBANTE")] = kId;
        m_db.insert(QStringLiteral("V_MV_CPTETAREAS"), fila);
    }
    void concepto(const QString& texto, double importe, const QString& viaje = {}, const QString& tipo = QStringLiteral("OC"))
    {
        m_db.insert(QStringLiteral("V_MV_CPTE_OBSERV"),
                    {{QStringLiteral("TC"), QStringLiteral("RM")}, {QStringLiteral("IDCOMPROBANTE"), kId},
                     {QStringLiteral("TIPO_OBS"), tipo}, {QStringLiteral("OBSERVACION"), texto},
                     {QStringLiteral("IMPORTE"), importe}, {QStringLiteral("IMPORTE_S_IVA"), importe / 2},
                     {QStringLiteral("NROVIAJE"), viaje}});
    }

    const QString kId = QStringLiteral("000100000001X");
};

TEST_F(TareasYConceptosTest, TaskRowsWithTimeRatesAndPlanning)
{
    tarea({{QStringLiteral("IDTAREA"), QStringLiteral(" T1 ")}, {QStringLiteral("DESCRIPCION"), QStringLiteral("Montaje")},
           {QStringLiteral("HORAS"), 90}, {QStringLiteral("VALORHORA"), 10}, {QStringLiteral("VALORHORA_S_IVA"), 8.25},
           {QStringLiteral("TOTAL"), 15}, {QStringLiteral("USUARIO"), QStringLiteral("juan")},
           {QStringLiteral("PRIORIDAD"), QStringLiteral("3 alta")}, {QStringLiteral("FECHAESTINICIO"), QStringLiteral("2024-03-09 00:00:00")},
           {QStringLiteral("FECHAESTFIN"), QStringLiteral("2024-03-10 14:30:00")}, {QStringLiteral("NROEXP"), QStringLiteral("E-7")}});
    tarea({{QStringLiteral("IDTAREA"), QStringLiteral("T2")}, {QStringLiteral("HORAS"), 0}});

    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    // HORAS 90 shows as 01:30, and the id " T1 " is trimmed. Priority "3 alta" keeps only its 3. A
    // start at midnight shows the date alone, while the end keeps its time. The grid's empty last
    // row stays at the bottom.
    EXPECT_EQ(tabla(tareas, {0, 11, 1, 2, 3, 6, 4, 15, 16, 8, 9, 19}),
              (QStringList{QStringLiteral("T1|T1|Montaje|01:30|10,00|8,25|15,00|3|0|09/03/2024|10/03/2024 14:30:00|E-7"),
                           QStringLiteral("T2|T2||00:00|0,00|0,00|0,00|0|0|||"), QStringLiteral("|||||||||||")}));
}

TEST_F(TareasYConceptosTest, AmountsConvertedAtTheHeadersRateAndDecimalHours)
{
    ajuste(QStringLiteral("SeparadorHora"), QStringLiteral("."));
    tarea({{QStringLiteral("IDTAREA"), QStringLiteral("T1")}, {QStringLiteral("HORAS"), 90}, {QStringLiteral("VALORHORA"), 10}});
    concepto(QStringLiteral("Flete"), 15);
    op.ConvertirMoneda = true;
    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    // With SeparadorHora "." the same 90 shows as decimal hours, 90/60 = 1.50. The concept's 7,5
    // without VAT and 15 with it double to 15,00 and 30,00.
    EXPECT_EQ(tabla(tareas, {0, 2, 3}), (QStringList{QStringLiteral("T1|1.50|20,00"), QStringLiteral("||")}));
    EXPECT_EQ(tabla(otros, {0, 1, 2}), (QStringList{QStringLiteral("Flete|15,00|30,00"), QStringLiteral("||")}));
}

TEST_F(TareasYConceptosTest, OtherConceptsNameTheirPostingAccount)
{
    concepto(QStringLiteral("1105 Flete a obra"), 10);
    concepto(QStringLiteral("11 Anticipo"), 20);
    concepto(QStringLiteral("Embalaje"), 30);
    concepto(QStringLiteral("9999 Seguro"), 40);
    concepto(QStringLiteral("no es OC"), 50, {}, QStringLiteral("OB"));

    ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
    // Only notes of type OC load. The leading word becomes the posting account only when it is a
    // stored non-title account: 1105 is one, 11 is a title and 9999 is not stored.
    EXPECT_EQ(tabla(otros, {0, 1, 2, 3}),
              (QStringList{QStringLiteral("1105 Flete a obra|5,00|10,00|1105"), QStringLiteral("11 Anticipo|10,00|20,00|"),
                           QStringLiteral("Embalaje|15,00|30,00|"), QStringLiteral("9999 Seguro|20,00|40,00|"),
                           QStringLiteral("|||")}));
    // Only the header and the empty row remain.
    EXPECT_EQ(tareas.Rows(), 2) << "no task lines, no task rows";
}

TEST_F(TareasYConceptosTest, TheSiblingSkipsCattleTripNotesWithoutLeavingAGap)
{
    concepto(QStringLiteral("Tropa 12"), 10, QStringLiteral(" tropa "));
    concepto(QStringLiteral("Flete"), 20);
    concepto(QStringLiteral("Tropa 13"), 30, QStringLiteral("TROPA"));
    struct Caso {
        const char* programa;
        QStringList filas;
    };
    const Caso casos[] = {
        {"Quistrel", {QStringLiteral("Flete"), QString()}},
        {"avrelon", {QStringLiteral("Tropa 12"), QStringLiteral("Flete"), QStringLiteral("Tropa 13"), QString()}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.programa);
        // Notes whose NROVIAJE reads tropa, with spaces and case ignored, are dropped under the
        // first name and kept under the second, and the remaining rows close up with no empty row
        // between them.
        win::setExecutableName(QLatin1String(c.programa));
        // Back to the header and one empty row, since each load adds its rows to what the grid
        // already holds.
        otros.setRows(2);
        otros.setTextMatrix(1, 0, QString());
        ASSERT_TRUE(carga(QStringLiteral("RM"), kId));
        EXPECT_EQ(tabla(otros, {0}), c.filas);
    }
}

TEST_F(TareasYConceptosTest, OnlyTheNotesOfTheQuistrelDeliveryNoteAreSkipped)
{
    win::setExecutableName(QStringLiteral("QUISTREL"));
    const QString id = QStringLiteral("000100000002X");
    cabecera(QStringLiteral("FC"), id);
    m_db.insert(QStringLiteral("V_MV_CPTE_OBSERV"), {{QStringLiteral("TC"), QStringLiteral("FC")}, {QStringLiteral("IDCOMPROBANTE"), id},
                                                     {QStringLiteral("TIPO_OBS"), QStringLiteral("OC")},
                                                     {QStringLiteral("OBSERVACION"), QStringLiteral("Tropa")},
                                                     {QStringLiteral("NROVIAJE"), QStringLiteral("TROPA")}});
    ASSERT_TRUE(carga(QStringLiteral("FC"), id));
    // Under the same name, a tropa note on an FC voucher still loads.
    EXPECT_EQ(tabla(otros, {0}), (QStringList{QStringLiteral("Tropa"), QString()}));
}

} // namespace
