// Saving, re-saving and cancelling quote requests, checked row by row in the
// database.
#include "Ventana.h"

#include "support/TempDatabase.h"

#include "platform/ado/Connection.h"
#include "platform/controls/ListView.h"

#include <QLabel>
#include <QPushButton>

namespace cotizacion_test {
namespace {

using namespace ui::answer;

const QString kId = QStringLiteral("000100000007X");

// Answers the first error box with `respuesta` after lifting the failure that
// raised it, so the statement fails once only.
class UnaFalla : public ui::Prompter {
public:
    UnaFalla(testkit::RecordingState& estado, int respuesta)
        : m_estado(estado), m_respuesta(respuesta), m_previo(ui::setPrompter(this))
    {
    }
    ~UnaFalla() override { ui::setPrompter(m_previo); }
    int MsgBox(const QString& prompt, int, const QString&) override
    {
        mensajes << prompt;
        m_estado.failuresByText.clear();
        return m_respuesta;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&, bool) override { return {}; }
    QStringList mensajes;

private:
    testkit::RecordingState& m_estado;
    int m_respuesta;
    ui::Prompter* m_previo;
};

class Guardado : public VentanaCotizacion {
protected:
    ado::Connection& cnn() { return db.gestion(); }
    QStringList q(const char* sql) { return consulta(cnn(), QString::fromUtf8(sql)); }

    // Cable (three lines of MT) and the lamp, by articles, for provider P1.
    void preparaPorArticulos()
    {
        tilda(w().LvwCab, filaCon(6, QStringLiteral("MT")));
        tilda(w().LvwCab, filaCon(2, QStringLiteral("Lámpara d'oro")));
        w().TxtFields[3]->setText(QStringLiteral("ADM"));
        eligeProveedor(QStringLiteral("P1"));
    }
    QStringList lineasDe(const QString& id)
    {
        return consulta(cnn(), QStringLiteral("SELECT USUARIO, IDARTICULO, UNIMED FROM SOLICITUDCPRADET WHERE SCOT = '")
                                   + id + QStringLiteral("' AND ESTADO = 0 ORDER BY ID"));
    }
};

TEST_F(Guardado, ANewQuoteWritesItsRowsTakesExactlyTheLinesItQuotesAndMovesToTheNextNumber)
{
    preparaPorArticulos();
    w().cmdGuardar_Click();

    // FECHA is today as a date, without time.
    EXPECT_EQ(q("SELECT TC, IDCOMPROBANTE, CUENTA, NOMBRE, FECHA, CCOSTO, CAST(ANULADA AS INTEGER), "
                "CAST(FINALIZADO AS INTEGER) FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"),
              (QStringList{"SCOT|000100000007X|P1|O'Hara SA|2024-12-16T00:00:00.000|ADM|0|0"}));
    EXPECT_EQ(q("SELECT CUENTA, IDARTICULO, DESCRIPCION, CANTIDAD FROM C_MV_CPTEINSUMOS "
                "WHERE IDCOMPROBANTE = '000100000007X' ORDER BY ID"),
              (QStringList{"P1|ART1|Cable|9", "P1|ART2|Lámpara d'oro|10"}));
    // Every MT line of the cable (also the ordered request's) and the lamp;
    // DIEGO's cable in KG was never ticked and stays pending.
    EXPECT_EQ(lineasDe(kId), (QStringList{"ANA|ART1|MT", "ANA|ART2|UN", "BETO|ART1|MT", "CARLA|ART1|MT"}));
    EXPECT_EQ(q("SELECT ESTADO FROM SOLICITUDCPRADET WHERE USUARIO = 'DIEGO' AND IDARTICULO = 'ART1'"),
              (QStringList{"1"}));
    EXPECT_EQ(q("SELECT TC, IDCOMPROBANTE, TIPO_ACCION FROM V_MV_CPTEACCIONES"),
              (QStringList{"SCOT|000100000007X|A"}));
    EXPECT_EQ(q("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'SCOT'"), (QStringList{"8"}));

    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000008"));
    EXPECT_TRUE(w().TxtFields[4]->text().isEmpty());
    EXPECT_TRUE(filas(w().LvwArt).isEmpty());
    EXPECT_TRUE(filas(w().LvwPen).contains(QStringLiteral("16/12/2024|000100000007X|P1   O'Hara SA|ADM")));
    EXPECT_EQ(filas(w().LvwCab), (QStringList{"ART1|CABLE|Luminar|ROLLO|2|KG", "ART3|Tuerca|Luminar|BOLSA|7|UN"}));
    EXPECT_TRUE(w().optUsuarios->isEnabled());
}

TEST_F(Guardado, ByUsersTheSaveTakesTheTickedRequestsLinesOnlyAndKeepsTheOtherProvidersRows)
{
    porUsuarios();
    tilda(w().LvwCab, filaCon(1, QStringLiteral("ANA")));
    tilda(w().LvwCab, filaCon(1, QStringLiteral("DIEGO")));
    eligeProveedor(QStringLiteral("P1"));
    w().cmdGuardar_Click();

    EXPECT_EQ(q("SELECT IDARTICULO, DESCRIPCION, CANTIDAD FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000007X' "
                "ORDER BY ID"),
              (QStringList{"ART2|Lámpara d'oro|10", "ART1|CABLE|6"}));
    // BETO's cable is the same article of the same user-less key but was not ticked.
    EXPECT_EQ(lineasDe(kId), (QStringList{"ANA|ART1|MT", "ANA|ART2|UN", "DIEGO|ART1|KG"}));
    // P2's nut stays for the next quote, and so does DIEGO's tick that fed it.
    EXPECT_EQ(filas(w().LvwArt), (QStringList{"ART3|Tuerca|Luminar|BOLSA|7,00|UN"}));
    EXPECT_EQ(filas(w().LvwCab), (QStringList{"BETO|4|Taller|14/12/2024|21/12/2024|000100000002X|P1|1",
                                              "xDIEGO|7|Depósito|15/12/2024|22/12/2024|000100000004X|P2|1"}));
    EXPECT_FALSE(w().optArticulos->isEnabled());

    // The next quote takes the nut from the request still ticked.
    eligeProveedor(QStringLiteral("P2"));
    w().cmdGuardar_Click();
    EXPECT_EQ(lineasDe(QStringLiteral("000100000008X")), (QStringList{"DIEGO|ART3|UN"}));
    EXPECT_TRUE(w().optArticulos->isEnabled());
}

// A line another station adds after the tick was never quoted: the save
// leaves it pending, in both views.
TEST_F(Guardado, ALineAddedAfterTheTickStaysPending)
{
    for (const bool porUsuario : {false, true}) {
        SCOPED_TRACE(porUsuario ? "by users" : "by articles");
        if (porUsuario) {
            porUsuarios();
            tilda(w().LvwCab, filaCon(1, QStringLiteral("DIEGO")));
            eligeProveedor(QStringLiteral("P1"));
        } else {
            preparaPorArticulos();
        }
        const QString nro = porUsuario ? QStringLiteral("000100000004X") : QStringLiteral("000100000001X");
        cnn().Execute(QStringLiteral("INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, "
                                     "CANTIDAD, UNIMED, ESTADO) VALUES (?, ?, 'ART1', 'cable ', 50, ?, 1)"),
                      QVariantList{nro, porUsuario ? QStringLiteral("DIEGO") : QStringLiteral("EVA"), porUsuario ? QStringLiteral("KG") : QStringLiteral("MT")});
        const QString id = porUsuario ? QStringLiteral("000100000008X") : kId;
        w().cmdGuardar_Click();

        EXPECT_EQ(consulta(cnn(), QStringLiteral("SELECT CANTIDAD FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '") + id
                                      + QStringLiteral("' AND IDARTICULO = 'ART1'")),
                  (QStringList{porUsuario ? "2" : "9"}));
        EXPECT_EQ(consulta(cnn(), QStringLiteral("SELECT ESTADO FROM SOLICITUDCPRADET WHERE CANTIDAD = 50 AND "
                                                 "NROSOLICITUD = '") + nro + QStringLiteral("'")),
                  (QStringList{"1"}));
    }
}

TEST_F(Guardado, NothingIsWrittenWithoutTickedRowsOrWithAnInvalidHeader)
{
    tilda(w().LvwCab, filaCon(6, QStringLiteral("MT")));
    grabacion.state().statements.clear();
    prompts.expect(QStringLiteral("Acción cancelada!!!\r\nNo se encontraron artículos seleccionados"), vbOK);
    w().cmdGuardar_Click();
    EXPECT_TRUE(grabacion.statements().isEmpty());
    EXPECT_EQ(prompts.boxes().back().title, QStringLiteral("Aviso al Usuario"));

    fila(w().LvwArt, 1)->setChecked(true);
    prompts.expect(QStringLiteral("Debe informar el proveedor"), vbOK);
    w().cmdGuardar_Click();
    EXPECT_TRUE(escrituras().isEmpty());
    EXPECT_TRUE(fila(w().LvwArt, 1)->Checked());
}

TEST_F(Guardado, AFailedArticleInsertAnsweredAbortRetryOrIgnore)
{
    struct Caso {
        int respuesta;
        QStringList insumos;
        QStringList tomadas;
    };
    const Caso casos[] = {
        {vbAbort, {}, {}},
        {vbRetry, {"ART1|9", "ART2|10"}, {"ANA|ART1|MT", "ANA|ART2|UN", "BETO|ART1|MT", "CARLA|ART1|MT"}},
        // The ignored row is not stored and its lines stay pending.
        {vbIgnore, {"ART2|10"}, {"ANA|ART2|UN"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.respuesta);
        cnn().Execute(QStringLiteral("UPDATE SOLICITUDCPRADET SET ESTADO = 1, SCOT = NULL WHERE SCOT IS NOT NULL"));
        w().Inicializa();
        preparaPorArticulos();
        const QString id = w().TxtFields[0]->text() + w().TxtFields[1]->text() + w().TxtFields[2]->text();
        grabacion.state().failuresByText.insert(QStringLiteral("INSERT INTO C_MV_CPTEINSUMOS"),
                                               {testkit::serverError(8152, QStringLiteral("22001"),
                                                                     QStringLiteral("String or binary data would be truncated"))});
        {
            UnaFalla falla(grabacion.state(), c.respuesta);
            w().cmdGuardar_Click();
            EXPECT_EQ(falla.mensajes.size(), 1);
        }
        EXPECT_EQ(consulta(cnn(), QStringLiteral("SELECT IDARTICULO, CANTIDAD FROM C_MV_CPTEINSUMOS WHERE "
                                                 "IDCOMPROBANTE = '") + id + QStringLiteral("' ORDER BY ID")),
                  c.insumos);
        EXPECT_EQ(lineasDe(id), c.tomadas);
        const bool grabada = c.respuesta != vbAbort;
        EXPECT_EQ(consulta(cnn(), QStringLiteral("SELECT COUNT(*) FROM C_MV_CPTE WHERE IDCOMPROBANTE = '") + id
                                      + QStringLiteral("'")),
                  QStringList{grabada ? "1" : "0"});
        // Abort leaves the window as it was: header and ticked rows.
        EXPECT_EQ(w().TxtFields[4]->text().isEmpty(), grabada);
        EXPECT_EQ(filas(w().LvwArt).size(), grabada ? 0 : 2);
        if (!grabada) {
            EXPECT_EQ(grabacion.state().transactions.back(), QStringLiteral("RollbackTrans"));
        }
    }
}

TEST_F(Guardado, ALineWithoutDescriptionOrUnitIsTakenWithItsQuote)
{
    cnn().Execute(QStringLiteral("INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, "
                                 "CANTIDAD, UNIMED, ESTADO) VALUES ('000100000001X', 'ANA', 'ART3', NULL, 6, NULL, 1)"));
    w().ArmaVistas();
    tilda(w().LvwCab, filaCon(2, QString()));
    eligeProveedor(QStringLiteral("P2"));
    w().cmdGuardar_Click();
    EXPECT_EQ(lineasDe(kId), (QStringList{"ANA|ART3|"}));
}

TEST_F(Guardado, ApostrophesAndALongDescriptionAreStoredIntactAndMatchTheirLines)
{
    const QString larga = QStringLiteral("Tornillo d'acero ") + QString(183, QLatin1Char('x'));
    ASSERT_EQ(larga.size(), 200);
    db.insert(QStringLiteral("SOLICITUDCPRADET"), {{"NROSOLICITUD", "000100000001X"}, {"USUARIO", "ANA"},
                                                   {"IDARTICULO", "ART1"}, {"DESCRIPCION", larga},
                                                   {"CANTIDAD", 5}, {"UNIMED", "UN"}, {"ESTADO", 1}});
    w().ArmaVistas();
    tilda(w().LvwCab, filaCon(2, larga));
    eligeProveedor(QStringLiteral("P1"));
    w().cmdGuardar_Click();
    ado::Recordset rs = cnn().Execute(QStringLiteral("SELECT DESCRIPCION FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = ?"),
                                      QVariantList{kId});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.value(QStringLiteral("DESCRIPCION")).toString(), larga.left(99));
    EXPECT_EQ(lineasDe(kId), (QStringList{"ANA|ART1|UN"}));
    EXPECT_EQ(q("SELECT NOMBRE FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"), (QStringList{"O'Hara SA"}));
}

TEST_F(Guardado, ANumberAnotherStationSavedFirstIsRefusedAndANewOneProposed)
{
    preparaPorArticulos();
    // The other station writes through a connection of its own on the same file.
    cnn().Execute(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, NOMBRE) "
                                 "VALUES ('SCOT', '000100000007X', 'P9', 'Otro puesto')"));
    prompts.expect(QStringLiteral("ya fue grabada en otro puesto"), vbOK);
    w().cmdGuardar_Click();
    EXPECT_TRUE(prompts.boxes().back().prompt.contains(QStringLiteral("000100000008X")));
    EXPECT_EQ(q("SELECT CUENTA, NOMBRE FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000007X'"),
              (QStringList{"P9|Otro puesto"}));
    EXPECT_EQ(q("SELECT COUNT(*) FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000007X'"), (QStringList{"0"}));
    EXPECT_TRUE(lineasDe(kId).isEmpty());
    EXPECT_TRUE(escrituras().filter(QStringLiteral("DELETE")).filter(QStringLiteral("C_MV_CPTE")).isEmpty());
    // The number stays used, the quote being built stays for the next save.
    EXPECT_EQ(q("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'SCOT'"), (QStringList{"8"}));
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000008"));
    EXPECT_EQ(filas(w().LvwArt).size(), 2);
    EXPECT_EQ(w().TxtFields[4]->text(), QStringLiteral("P1"));
    // The other station's quote shows among the pending ones.
    EXPECT_EQ(filas(w().LvwPen).filter(QStringLiteral("000100000007X")).size(), 1);

    w().cmdGuardar_Click();
    EXPECT_EQ(lineasDe(QStringLiteral("000100000008X")).size(), 4);
}

class Cargada : public Guardado {
protected:
    void carga(const QString& id, const QStringList& avisos = {})
    {
        for (int i = 1; i <= w().LvwPen->ListItems().Count(); ++i) {
            if (fila(w().LvwPen, i)->SubItems(2) == id) {
                prompts.expect(QStringLiteral("como la solicitud activa."), vbYes);
                for (const QString& aviso : avisos)
                    prompts.expect(aviso, vbOK);
                tilda(w().LvwPen, i);
                return;
            }
        }
        ADD_FAILURE() << "no pending quote " << id.toStdString();
    }
};

TEST_F(Cargada, ReSavingReplacesHeaderAndLinesAndTakesNoFurtherRequestLines)
{
    carga(QStringLiteral("000100000001X"));
    const QStringList pendientes = q("SELECT ID FROM SOLICITUDCPRADET WHERE ESTADO = 1 ORDER BY ID");
    w().cmdGuardar_Click();
    EXPECT_EQ(q("SELECT CUENTA, NOMBRE, FECHA, CAST(ANULADA AS INTEGER) FROM C_MV_CPTE WHERE IDCOMPROBANTE = "
                "'000100000001X'"),
              (QStringList{"P1|O'Hara SA|2024-12-16T00:00:00.000|0"}));
    EXPECT_EQ(q("SELECT IDARTICULO, DESCRIPCION, CANTIDAD FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000001X' "
                "ORDER BY ID"),
              (QStringList{"ART2|Lámpara|5", "ZZ9|Sin ficha|1"}));
    EXPECT_EQ(q("SELECT ID FROM SOLICITUDCPRADET WHERE ESTADO = 1 ORDER BY ID"), pendientes);
    EXPECT_EQ(q("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE IDCOMPROBANTE = '000100000001X'"), (QStringList{"1"}));
    EXPECT_EQ(w().TxtFields[1]->text(), QStringLiteral("00000007"));
}

TEST_F(Cargada, ReSavingAQuoteAnotherStationCancelledOrFinishedIsRefused)
{
    for (const char* cambio : {"ANULADA = 1", "FINALIZADO = 1"}) {
        SCOPED_TRACE(cambio);
        w().Inicializa();
        carga(QStringLiteral("000100000001X"));
        cnn().Execute(QStringLiteral("UPDATE C_MV_CPTE SET ") + QString::fromLatin1(cambio)
                      + QStringLiteral(" WHERE IDCOMPROBANTE = '000100000001X'"));
        prompts.expect(QStringLiteral("fue anulada o finalizada en otro puesto; no se grabó."), vbOK);
        w().cmdGuardar_Click();
        EXPECT_EQ(q("SELECT COUNT(*) FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '000100000001X'"), (QStringList{"3"}));
        EXPECT_EQ(q("SELECT FECHA FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000001X'"),
                  (QStringList{"2024-12-10T00:00:00.000"}));
        cnn().Execute(QStringLiteral("UPDATE C_MV_CPTE SET ANULADA = 0, FINALIZADO = 0 WHERE IDCOMPROBANTE = '000100000001X'"));
    }
}

TEST_F(Cargada, CancellingAsksThenCancelsOnlyAPendingQuote)
{
    carga(QStringLiteral("000100000001X"));
    prompts.expect(QStringLiteral("¿Confirma la anulación de la solicitud de cotización número: 000100000001X ?"), vbNo);
    w().cmdAnular_Click();
    EXPECT_EQ(q("SELECT CAST(ANULADA AS INTEGER) FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000001X'"), (QStringList{"0"}));
    EXPECT_EQ(prompts.boxes().back().title, QStringLiteral("ATENCIÓN"));
    EXPECT_TRUE(w().cmdAnular->isEnabled());

    prompts.expect(QStringLiteral("¿Confirma la anulación"), vbYes);
    w().cmdAnular_Click();
    EXPECT_EQ(q("SELECT CAST(ANULADA AS INTEGER) FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000001X'"), (QStringList{"1"}));
    EXPECT_FALSE(filas(w().LvwPen).join(' ').contains(QStringLiteral("000100000001X")));
    EXPECT_TRUE(filas(w().LvwAnul).join(' ').contains(QStringLiteral("000100000001X")));
    EXPECT_TRUE(filas(w().LvwArt).isEmpty());
    EXPECT_FALSE(w().cmdAnular->isEnabled());

    // Finished by the purchase-voucher program meanwhile: nothing written.
    carga(QStringLiteral("000100000006X"), {QStringLiteral("El Centro de costo Informado no Existe!!!")});
    cnn().Execute(QStringLiteral("UPDATE C_MV_CPTE SET FINALIZADO = 1 WHERE IDCOMPROBANTE = '000100000006X'"));
    prompts.expect(QStringLiteral("¿Confirma la anulación"), vbYes);
    prompts.expect(QStringLiteral("ya no está pendiente"), vbOK);
    w().cmdAnular_Click();
    EXPECT_EQ(q("SELECT CAST(ANULADA AS INTEGER) FROM C_MV_CPTE WHERE IDCOMPROBANTE = '000100000006X'"), (QStringList{"0"}));
    EXPECT_FALSE(filas(w().LvwPen).join(' ').contains(QStringLiteral("000100000006X")));
}

} // namespace
} // namespace cotizacion_test
