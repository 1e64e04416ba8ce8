/*
 * Shared setup for tests that load a stored voucher into the task, article and other-concept
 * grids. It seeds voucher types, an article type, accounts and articles A1 to A4, then lays out
 * the grids for type FC. Tests add stored headers and lines with cabecera and linea, run the load
 * through carga and read grid rows back with tabla. The destructor restores globals that tests may
 * change, so they do not carry into the next test.
 */
#pragma once

#include "vouchers/common/GridFixture.h"

#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/loading/AsignarDatosComprobante.h"

#include "startup/AjustesCargados.h"

#include <QLineEdit>
#include <QVariantMap>

#include <initializer_list>

// The grid's rows below the header, each as the chosen columns joined by "|".
inline QStringList tabla(const controls::FlexGrid& grid, std::initializer_list<int> cols)
{
    // Starting at 1 skips the header row. The grids' trailing empty row is included, as a row of
    // empty fields.
    QStringList filas;
    for (int r = 1; r < grid.Rows(); ++r) {
        QStringList celdas;
        for (int c : cols)
            celdas << grid.TextMatrix(r, c);
        filas << celdas.join(QLatin1Char('|'));
    }
    return filas;
}

// A stored voucher loaded into grids laid out for the destination type,
// over the loading fixture: voucher types, articles A1..A4, accounts.
class LoadingTest : public GridTest {
protected:
    LoadingTest()
    {
        // Loaded amounts then show two decimals, as in "10,00".
        startup::gCantidadDecimales = QStringLiteral("2");
        // Account 11 is a title account (TITULO 1), so a concept that names it gets no posting
        // account, while a concept naming 1105 does.
        run({QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA) VALUES ('NP', 1, 'VENTAS'), "
                            "('RM', 1, 'VENTAS'), ('FC', 1, 'VENTAS'), ('NC', 1, 'VENTAS'), ('FP', 1, 'VENTAS'), "
                            "('PR', 1, 'VENTAS'), ('FCC', 1, 'COMPRAS')"),
             QStringLiteral("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('1', 'Maderas')"),
             QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('1105', 'Fletes', 0), "
                            "('11', 'Activo', 1)")});
        articulo(QStringLiteral("A1"), {{"COSTO", 10}, {"TASAIVA", 21}, {"EXENTO", 0}, {"USASERIE", 1},
                                        {"PRESENTACION", "Caja"}, {"CODIGOBARRA", "779001"}, {"IDTIPO", "1"}});
        articulo(QStringLiteral("A2"), {{"COSTO", 7.5}, {"TASAIVA", 0}});
        articulo(QStringLiteral("A3"), {{"COSTO", 3}});
        articulo(QStringLiteral("A4"), {{"COSTO", 4}});
        cmn.InicializaGrids(&tareas, &articulos, &otros, &txt1, &txt2, &txt3, &medidor, QStringLiteral("FC"));
    }
    ~LoadingTest() override
    {
        // Tests may turn these on; clearing them keeps the next test from loading with them set.
        startup::gMaderera = false;
        startup::gMadTiras.clear();
    }

    void articulo(const QString& codigo, const QVariantMap& extra)
    {
        QVariantMap fila = extra;
        // These are set after copying extra, so these keys win over any given in extra.
        fila[QStringLiteral("IDARTICULO")] = codigo;
        fila[QStringLiteral("DESCRIPCION")] = QStringLiteral("Artículo ") + codigo;
        fila[QStringLiteral("IDUNIDAD")] = QStringLiteral("UN");
        m_db.insert(QStringLiteral("V_MA_ARTICULOS"), fila);
    }

    // A stored voucher header of the sales ("V_") or purchase ("C_") family.
    void cabecera(const QString& TC, const QString& id, const QVariantMap& extra = {}, const QString& prefijo = QStringLiteral("V_"))
    {
        QVariantMap fila = extra;
        fila[QStringLiteral("TC")] = TC;
        fila[QStringLiteral("IDCOMPROBANTE")] = id;
        // CUENTA defaults to C001 only when extra gives none, and IDCOMPLEMENTO is forced to 0
        // only for the sales family.
        if (!fila.contains(QStringLiteral("CUENTA")))
            fila[QStringLiteral("CUENTA")] = QStringLiteral("C001");
        if (prefijo == QLatin1String("V_"))
            fila[QStringLiteral("IDCOMPLEMENTO")] = 0;
        m_db.insert(prefijo + QStringLiteral("MV_CPTE"), fila);
    }

    // A stored line: article, quantity and price, plus any further columns.
    void linea(const QString& TC, const QString& id, const QString& articulo, double cantidad, double importe,
               const QVariantMap& extra = {}, const QString& prefijo = QStringLiteral("V_"))
    {
        QVariantMap fila = extra;
        fila[QStringLiteral("TC")] = TC;
        fila[QStringLiteral("IDCOMPROBANTE")] = id;
        fila[QStringLiteral("IDARTICULO")] = articulo;
        fila[QStringLiteral("CANTIDAD")] = cantidad;
        // Both prices default to importe. TOTAL defaults to importe times cantidad, so a line of
        // quantity 2 at 7.5 stores 15. Both units default to UN.
        for (const char* c : {"IMPORTE", "IMPORTE_S_IVA"})
            if (!fila.contains(QLatin1String(c)))
                fila[QLatin1String(c)] = importe;
        if (!fila.contains(QStringLiteral("TOTAL")))
            fila[QStringLiteral("TOTAL")] = importe * cantidad;
        for (const char* c : {"IDUNIDAD", "IDUNIDADBASE"})
            if (!fila.contains(QLatin1String(c)))
                fila[QLatin1String(c)] = QStringLiteral("UN");
        m_db.insert(prefijo + QStringLiteral("MV_CPTEINSUMOS"), fila);
    }

    void limite(const QString& TC, const QString& letra, int lineas)
    {
        // IDs start at 1 and grow with each call, so one test can store several limits without
        // clashing keys.
        m_db.insert(QStringLiteral("TA_CONFIG_IMP_CPTE"), {{QStringLiteral("ID"), ++m_limites}, {QStringLiteral("TC"), TC},
                                                           {QStringLiteral("LETRA"), letra},
                                                           {QStringLiteral("CANTLINEAS"), lineas}});
    }

    // The article grid back to its header and one empty row.
    void vaciaArticulos()
    {
        // Lowering the row count drops every row past row 1, and row 1 is then blanked cell by
        // cell.
        articulos.setRows(2);
        for (int c = 0; c < articulos.Cols(); ++c)
            articulos.setTextMatrix(1, c, QString());
    }

    bool carga(const QString& TC, const QString& id, const QString& complemento = QStringLiteral("0"))
    {
        // Gives back what AsignarDatosComprobante returns. The load runs with the options in op,
        // which tests set before calling.
        return vouchers::AsignarDatosComprobante(cmn, TC, id, complemento, tareas, articulos, otros, op);
    }

    int m_limites = 0;
    vouchers::OpcionesCarga op;
    controls::FlexGrid tareas, articulos, otros;
    QLineEdit txt1, txt2, txt3;
};
