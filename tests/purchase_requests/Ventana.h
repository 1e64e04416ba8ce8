#pragma once

#include "purchase_requests/FrmAvrelon.h"

#include "purchase_requests/Fixture.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/ListView.h"
#include "support/FixedClock.h"
#include "support/RecordingBackend.h"
#include "support/RegionalProfile.h"
#include "support/ScriptedPrompter.h"

#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace cotizacion_test {

using purchase_requests::FrmAvrelon;
using purchase_requests::kColCantidad;
using purchase_requests::kColCodigo;
using purchase_requests::kColDescripcion;
using purchase_requests::kColNroCotizacion;
using purchase_requests::kColNroSolicitud;
using purchase_requests::kColUniMed;
using purchase_requests::kColUsuario;

// The rows of a list as "sub-item 1|sub-item 2|...", a leading "x" on ticked rows.
inline QStringList filas(controls::ListView* lista)
{
    QStringList out;
    for (int i = 1; i <= lista->ListItems().Count(); ++i) {
        controls::ListItem* fila = lista->ListItems().Item(i);
        QStringList celdas;
        for (int c = 1; c < lista->ColumnHeaders().Count(); ++c)
            celdas << fila->SubItems(c);
        out << (fila->Checked() ? QStringLiteral("x") : QString()) + celdas.join(QLatin1Char('|'));
    }
    return out;
}

inline QStringList titulos(controls::ListView* lista)
{
    QStringList out;
    for (int c = 0; c < lista->ColumnHeaders().Count(); ++c)
        out << lista->ColumnHeaders().Text(c);
    return out;
}

inline QStringList lineas(QListWidget* lista)
{
    QStringList out;
    for (int i = 0; i < lista->count(); ++i)
        out << lista->item(i)->text();
    return out;
}

// The first column of every row a query returns, as texts joined by "|".
inline QStringList consulta(ado::Connection& cnn, const QString& sql)
{
    QStringList out;
    ado::Recordset rs = cnn.Execute(sql);
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList celdas;
        for (int c = 0; c < rs.fields().Count(); ++c)
            celdas << rs.fields().Item(c).Value().toString();
        out << celdas.join(QLatin1Char('|'));
    }
    return out;
}

// The login the start-up leaves: the main database object open on the
// temporary GESTION database as "compras".
inline void conectaGestion(const testkit::TempDatabase& db)
{
    db::DB_Dll& main = startup::gDB();
    main.gServidor = db.server();
    main.gDBName = QStringLiteral("GESTION");
    main.gUsuario = QStringLiteral("compras");
    main.OpenServerADODB(false, 3, QString(), true, false);
}

// The window loaded on the small office of Fixture.h (and the rows of
// `masDatos`), with every statement recorded and the clock on 16/12/2024;
// the end of the program is counted, not carried out.
class VentanaTest : public ::testing::Test {
protected:
    explicit VentanaTest(std::initializer_list<const char*> masDatos = {})
        : reloj(QDateTime(QDate(2024, 12, 16), QTime(10, 30)))
    {
        startup::resetGlobalModule();
        llenaOficina(db);
        for (const char* sql : masDatos)
            db.gestion().Execute(QString::fromUtf8(sql));
        conectaGestion(db);
        previo = FrmAvrelon::setFinPrograma([this] { ++finales; });
        ventana = std::make_unique<FrmAvrelon>();
        cargada = ventana->Form_Load();
    }

    ~VentanaTest() override
    {
        ventana.reset();
        FrmAvrelon::setFinPrograma(previo);
        startup::resetGlobalModule();
    }

    FrmAvrelon& w() { return *ventana; }
    controls::ListItem* fila(controls::ListView* lista, int i) { return lista->ListItems().Item(i); }

    // The user ticks or unticks a row of a list with check boxes.
    void tilda(controls::ListView* lista, int i)
    {
        controls::ListItem* f = fila(lista, i);
        f->setChecked(!f->Checked());
        emit lista->ItemCheck(f);
    }

    // The row of the upper list whose column `columna` reads `texto`.
    int filaCon(purchase_requests::ClaveColumna columna, const QString& texto)
    {
        for (int i = 1; i <= w().LvwCab->ListItems().Count(); ++i) {
            if (w().celda(fila(w().LvwCab, i), columna) == texto)
                return i;
        }
        ADD_FAILURE() << "no row " << texto.toStdString();
        return 1;
    }

    void porUsuarios() { w().optUsuarios->setChecked(true); }

    void eligeProveedor(const QString& cuenta)
    {
        for (int i = 0; i < w().LstPro->count(); ++i) {
            if (w().LstPro->item(i)->text().startsWith(cuenta + QLatin1Char(' '))) {
                w().LstPro->setCurrentRow(i);
                w().LstPro_Click();
                return;
            }
        }
        ADD_FAILURE() << "no provider line " << cuenta.toStdString();
    }

    QStringList escrituras() const
    {
        QStringList out;
        for (const QString& s : grabacion.statements()) {
            const QString v = s.trimmed().left(6).toUpper();
            if (v == QLatin1String("INSERT") || v == QLatin1String("UPDATE") || v == QLatin1String("DELETE"))
                out << s;
        }
        return out;
    }

    testkit::SpanishRegional regional;
    testkit::FixedClock reloj;
    testkit::RecordingOpener grabacion; // every statement the window sends
    testkit::TempDatabase db;
    testkit::ScriptedPrompter prompts;
    FrmAvrelon::FinPrograma previo;
    int finales = 0;
    std::unique_ptr<FrmAvrelon> ventana;
    bool cargada = false;
};

// The small office and a little more: a provider row with an apostrophe in
// its name, a second provider and its article, an article without provider,
// a cost centre, a user whose line writes the cable in capitals with another
// unit, and the stored lines of the pending quote 000100000001X. Only what
// the window sends after its load is recorded.
class VentanaCotizacion : public VentanaTest {
protected:
    VentanaCotizacion()
        : VentanaTest({
              "INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL) VALUES ('P1', 'O''Hara SA'), ('P2', 'Dos SRL')",
              "INSERT INTO MA_CUENTAS (CODIGO, CODIGOOPCIONAL, DESCRIPCION, TIPOVISTA) VALUES "
              "('P2', 'OPC2', 'Proveedor Dos', 'PR'), ('C9', 'X9', 'Caja', 'AC')",
              "UPDATE MA_CUENTAS SET DESCRIPCION = 'O''Hara SA' WHERE CODIGO = 'P1'",
              "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDTIPO, PRESENTACION, CUENTAPROVEEDOR) VALUES "
              "('ART3', 'Tuerca', 'T1', 'BOLSA', 'P2'), ('ART4', 'Varios', 'T1', 'UNIDAD', NULL)",
              "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('ADM', 'Administración'), ('1', 'General')",
              "INSERT INTO SOLICITUDCPRA (NROSOLICITUD, FECHACARGA, FECHACOMPROMETIDO, USUARIO, COMENTARIO, "
              "FECHAORDENCPRA, PROVEEDORSUG, UNEGOCIO) VALUES "
              "('000100000004X', '2024-12-15', '2024-12-22', 'DIEGO', 'Depósito', NULL, 'P2', '1')",
              "INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, CANTIDAD, UNIMED, "
              "ESTADO) VALUES ('000100000004X', 'DIEGO', 'ART1', 'CABLE', 2, 'KG', 1), "
              "('000100000004X', 'DIEGO', 'ART3', 'Tuerca', 7, 'UN', 1)",
              "INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, CUENTA, IDARTICULO, DESCRIPCION, CANTIDAD) VALUES "
              "('SCOT', '000100000001X', 'P1', 'ART2', 'Lámpara', 2), "
              "('SCOT', '000100000001X', 'P1', 'ART2', 'Lámpara', 3), "
              "('SCOT', '000100000001X', 'P1', 'ZZ9', 'Sin ficha', 1)",
          })
    {
        grabacion.state().statements.clear();
    }
};

} // namespace cotizacion_test
