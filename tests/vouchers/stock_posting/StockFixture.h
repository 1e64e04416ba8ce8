/*
 * Builds the database and globals that the stock-posting tests share, and offers helpers that fill
 * the article grid, run ActualizaStock on it and read back stock rows and accounting entries. The
 * constructor seeds the tables and applies the settings and globals, and only then creates the
 * ClsCmnCptes object, so cmn sees them. A setting changed later reaches the posting only through a
 * new object from nuevaClase. A test fills the grid with filas, posts with postea, runs
 * accumulated SQL with ejecuta, and checks results with movimientos, asientos and balancea.
 */
#pragma once

#include "vouchers/common/VoucherFixture.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/stock_posting/ActualizaStock.h"

#include "startup/GlobalModule.h"
#include "startup/TransactionScript.h"

#include "platform/controls/FlexGrid.h"
#include "platform/ui/Prompter.h"

#include <QRegularExpression>
#include <QStringList>

#include <map>
#include <memory>

// The stock fixture: voucher types of each family, articles with and without
// accounts, lots in stock, motives with their accounts, the settings the
// posting reads, a user with business unit, cash box and period.
class StockTest : public VoucherTest {
protected:
    StockTest()
    {
        // The types cover each ES form: 'S', 'E', lower-case 'e', empty and NULL. Only NC and ND
        // carry SIGNO 1, and DEBEHABER gives the side used when SIGNO is NULL. Motive identifiers
        // are stored right-aligned in four characters, while the motive settings below hold bare
        // numbers.
        run({
            QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, ES, SIGNO, DEBEHABER) VALUES "
                           "('RM', 1, 'Ventas', 'S', NULL, 'D'), ('FCC', 1, 'COMPRAS', 'E', NULL, 'D'), "
                           "('RMC', 1, 'COMPRAS', 'E', NULL, 'D'), ('IR', 1, 'STOCK', 'E', NULL, NULL), "
                           "('TR', 1, 'STOCK', '', NULL, NULL), ('OP', 1, 'STOCK', '', NULL, NULL), "
                           "('NC', 1, 'Ventas', NULL, 1, 'H'), ('ND', 1, 'Ventas', NULL, 1, 'D'), "
                           "('FC', 1, 'Ventas', 'S', NULL, 'D'), ('AJP', 1, 'STOCK', 'e', NULL, NULL), "
                           "('VAR', 1, 'Ventas', '', NULL, 'H'), ('CVAR', 1, 'Compras', '', NULL, 'D')"),
            QStringLiteral("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, SISTEMA, LETRAS, X_SUC_DEFAULT, X_NRO_DESDE, "
                           "X_NRO_HASTA, X_ULTIMO_NRO) VALUES ('PE', 1, 'STOCK', 'X', 1, 1, 99999999, 0)"),
            QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, CUENTAPROVEEDOR, COSTO, "
                           "CUENTACONTABLEC, PROCEDENCIA) VALUES "
                           "('A1', 'Tornillo', 'UN', '2.1.01', 10, '1.1.01', NULL), "
                           "('A2', 'Pintura', 'LT', NULL, 4, '1.1.01', NULL), "
                           "('A3', 'Taladro', 'UN', '2.1.02', 100, '1.1.02', NULL), "
                           "('A4', 'Sin cuenta', 'UN', NULL, 5, NULL, NULL)"),
            QStringLiteral("INSERT INTO V_TA_MOTIVOSTOCK (IDMOTIVOSTOCK, DESCRIPCION, CUENTACONTABLE) VALUES "
                           "('   1', 'Remitos', '5.1.01'), ('   2', 'Recepcion', '2.1.09'), "
                           "('   3', 'Comodato', '5.1.03'), ('   4', 'Transferencias', '5.1.04'), "
                           "('   9', 'Ajustes', '5.1.09')"),
            QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, FECHARECEPCION) VALUES "
                           "('OC', '000100000007X', NULL)"),
        });
        kits();
        ajuste(QStringLiteral("DepositoDefault"), QStringLiteral("0001"));
        ajuste(QStringLiteral("MotivoStockDefault"), QStringLiteral("9"));
        ajuste(QStringLiteral("MotivoStockRemito"), QStringLiteral("1"));
        ajuste(QStringLiteral("MotivoStockRecepcionOC"), QStringLiteral("2"));
        ajuste(QStringLiteral("MotivoStockComodato"), QStringLiteral("3"));
        ajuste(QStringLiteral("MotivoStockTransferencias"), QStringLiteral("4"));
        ajuste(QStringLiteral("AsientosXStock"), QStringLiteral("SI"));
        ajuste(QStringLiteral("PIVA"), QStringLiteral("21"));
        ajuste(QStringLiteral("IR_Oblig"), QStringLiteral("NO"));
        // Right-aligned in four characters, like the motive identifiers.
        startup::gUNegocio = QStringLiteral("   1");
        startup::gCaja = QStringLiteral("1");
        startup::gPeriodo = 2024;
        startup::gUsuarioLogeado = QStringLiteral("ANA");
        nuevaClase();
        grid.setObjectName(QStringLiteral("MSFlexGrid2"));
    }

    // Kits and their inputs: KA 2 of I4 and 0.5 of I2 per unit; KB the same in
    // percentages (60 and 40); KL 5 of I1, which has lots L1 (3) and L2 (1) in
    // deposit 0001; KF a free-text input; KE 500 grams of I5 per kilogram; KC an
    // input listed by the bar code of I6; KP made in-house (PRODUCCION).
    void kits()
    {
        // KL needs 5 of I1 per unit, while lots L1 and L2 hold 3 and 1, 4 in all, so one kit needs
        // more than the lots hold. KC lists its input as '7790001', which is I6's bar code, not an
        // article id. The S_TA_EQUIV row relates grams of I5 to kilograms by 1000, so 500 GR per
        // KG of KE is 0.5 KG.
        run({
            QStringLiteral("INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDUNIDAD, CUENTAPROVEEDOR, COSTO, "
                           "CUENTACONTABLEC, PROCEDENCIA, CODIGOBARRA) VALUES "
                           "('KA', 'Kit A', 'UN', NULL, 0, NULL, NULL, NULL), "
                           "('KB', 'Kit B', 'UN', NULL, 0, NULL, NULL, NULL), "
                           "('KL', 'Kit L', 'UN', NULL, 0, NULL, NULL, NULL), "
                           "('KF', 'Kit F', 'UN', NULL, 0, NULL, NULL, NULL), "
                           "('KE', 'Kit E', 'KG', NULL, 0, NULL, NULL, NULL), "
                           "('KC', 'Kit C', 'UN', NULL, 0, NULL, NULL, NULL), "
                           "('KP', 'Propio', 'UN', NULL, 0, NULL, 'PRODUCCION', NULL), "
                           "('I1', 'Insumo 1', 'UN', '2.1.11', 1, NULL, NULL, NULL), "
                           "('I2', 'Insumo 2', 'UN', NULL, 2, NULL, NULL, NULL), "
                           "('I4', 'Insumo 4', 'UN', NULL, 4, NULL, NULL, NULL), "
                           "('I5', 'Harina', 'GR', NULL, 5, NULL, NULL, NULL), "
                           "('I6', 'Insumo 6', 'UN', '2.1.16', 6, NULL, NULL, '7790001')"),
            QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES "
                           "('KA', 'I4', 'UN', 2), ('KA', 'I2', 'UN', 0.5), ('KB', 'I4', 'UN', 60), "
                           "('KB', 'I2', 'UN', 40), ('KL', 'I1', 'UN', 5), ('KF', '*Tornillos', '', 1), "
                           "('KE', 'I5', 'GR', 500), ('KC', '7790001', 'UN', 1), ('KP', 'I4', 'UN', 1)"),
            QStringLiteral("INSERT INTO STK_SERIES_Y_LOTES (IDARTICULO, IDDEPOSITO, NROLOTE, CANTIDAD) VALUES "
                           "('I1', '0001', 'L1', 3), ('I1', '0001', 'L2', 1)"),
            QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES "
                           "('I5', 'KG', 'GR', 1000)"),
        });
    }

    // The class reads its settings when created.
    void nuevaClase() { cmn = std::make_unique<vouchers::ClsCmnCptes>(); }

    // The article grid: a header row and one row per text "col=text;col=text".
    void filas(const QStringList& rows)
    {
        // 101 columns let cell texts address columns 0 to 100.
        grid.setCols(101);
        grid.setRows(1);
        // The row count is the header plus one per text. Row r of the list lands in grid row r+1.
        grid.setRows(static_cast<int>(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            for (const QString& cell : rows[r].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                // For '3=Tornillo', column 3 gets 'Tornillo'. A non-numeric piece without '='
                // gives -1 here: left(-1) is the whole piece, toInt fails to 0 and mid(0) is the
                // whole piece, so its text goes to column 0.
                const qsizetype eq = cell.indexOf(QLatin1Char('='));
                grid.setTextMatrix(r + 1, cell.left(eq).toInt(), cell.mid(eq + 1));
            }
    }

    // The parameters are taken by value and returned after ActualizaStock, so a test reads back
    // what the posting left in them. The default id is the identity the SPNL test uses as an
    // origin.
    vouchers::ParametrosStock postea(const QString& tc, vouchers::ParametrosStock p = {},
                                     const QString& id = QStringLiteral("000100000001X"))
    {
        vouchers::ActualizaStock(*cmn, grid, tc, id, QStringLiteral("0"), QStringLiteral("09/03/2024"), p);
        return p;
    }

    // Runs an accumulated SqlTemp as the caller would: every CR-separated
    // piece in one script.
    void ejecuta(const QString& sqlTemp)
    {
        QStringList sentencias;
        // Any run of CR or LF characters separates statements, so CRLF pairs and blank lines yield
        // no empty statement.
        for (const QString& s : sqlTemp.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
            sentencias << s;
        bool error = false;
        long nativo = 0;
        QString script, mensaje;
        // The whole list runs as one script, and on failure the assertion prints the returned
        // message. Being an ASSERT inside a void helper, it ends only this helper, not the calling
        // test.
        startup::GActualizarDatoScript(sentencias, error, nativo, false, false, script, mensaje, true);
        ASSERT_FALSE(error) << mensaje.toStdString();
    }

    // Stock rows as TC|IdComprobante|Secuencia|IdArticulo|NroLote|NroSerie|
    // IdDeposito|IDDEPOSITO_DESTINO|Cantidad|CantidadUD, in insertion order.
    QStringList movimientos(const QString& donde = QStringLiteral("1=1"))
    {
        // COALESCE turns missing lots, series and deposits into the text NULL, so rows compare as
        // fixed strings. ORDER BY ID keeps insertion order. donde is pasted into the WHERE clause,
        // and the default 1=1 keeps every row.
        return rows(QStringLiteral("SELECT TC, IDCOMPROBANTE, SECUENCIA, IDARTICULO, COALESCE(NROLOTE, 'NULL'), "
                                   "COALESCE(NROSERIE, 'NULL'), COALESCE(IDDEPOSITO, 'NULL'), "
                                   "COALESCE(IDDEPOSITO_DESTINO, 'NULL'), CAST(CANTIDAD AS REAL), "
                                   "CAST(CANTIDADUD AS REAL) FROM V_MV_STOCK WHERE ")
                    + donde + QStringLiteral(" ORDER BY ID"));
    }

    // Entry lines as [Numero Asiento]|Secuencia|CUENTA|DEBE-HABER|IMPORTE.
    QStringList asientos()
    {
        // Ordering by ID lists the lines as they were inserted.
        return rows(QStringLiteral("SELECT [NUMERO ASIENTO], SECUENCIA, CUENTA, [DEBE-HABER], CAST(IMPORTE AS REAL) "
                                   "FROM MV_ASIENTOS ORDER BY ID"));
    }

    // Every entry balances: debits equal credits per entry number.
    void balancea(const char* caso = "")
    {
        // Each row is an entry number and its debit total minus its credit total, found in field 1
        // after splitting on '|'. Debits of 100 and credits of 100 give 0; any other value fails,
        // reporting the case label and the row.
        for (const QString& fila :
             rows(QStringLiteral("SELECT [NUMERO ASIENTO], SUM(CASE [DEBE-HABER] WHEN 'D' THEN IMPORTE ELSE 0 END) - "
                                 "SUM(CASE [DEBE-HABER] WHEN 'H' THEN IMPORTE ELSE 0 END) FROM MV_ASIENTOS "
                                 "GROUP BY [NUMERO ASIENTO]")))
            EXPECT_EQ(fila.section(QLatin1Char('|'), 1, 1).toDouble(), 0.0) << caso << " " << fila.toStdString();
    }

    // Replaced by nuevaClase; postea dereferences it.
    std::unique_ptr<vouchers::ClsCmnCptes> cmn;
    // Filled by filas and passed to ActualizaStock by postea.
    controls::FlexGrid grid;
};
