/*
 * Fills a temporary database with a small purchasing office by running a fixed list of SQL inserts
 * on its gestion connection, so tests start from known requests, quote requests and a receipt
 * book.
 */
#pragma once

#include "support/TempDatabase.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"

#include <QString>
#include <QStringList>

// A small office: two articles, three requests (one already ordered), saved
// quote requests of every state and an "OC" voucher, and the "SCOT" receipt
// book whose next number is 7.
inline void llenaOficina(testkit::TempDatabase& db)
{
    // Worked totals: pending (ESTADO 1) ART1 lines add 4 + 4 + 1 = 9 MT, counting request 3 though
    // it is already ordered, while ART2 comes to 10 because BETO's 5 is ESTADO 0; quotes 1 and 6
    // are pending SCOT rows, 2 is finished, 3 and 4 are cancelled, 5 is another voucher type, and
    // 6 has a NULL name; the doubled quote in d''oro stores a single apostrophe.
    const QStringList filas = {
        "INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('T1', 'Luminar')",
        "INSERT INTO V_MA_ARTICULOS (IDARTICULO, DESCRIPCION, IDTIPO, PRESENTACION, CUENTAPROVEEDOR) "
        "VALUES ('ART1', 'Cable', 'T1', 'ROLLO', 'P1'), ('ART2', 'Lampara', 'T1', 'CAJA', 'P1')",
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TIPOVISTA) VALUES ('P1', 'Proveedor Uno', 'PR')",
        "INSERT INTO SOLICITUDCPRA (NROSOLICITUD, FECHACARGA, FECHACOMPROMETIDO, USUARIO, COMENTARIO, "
        "FECHAORDENCPRA, PROVEEDORSUG, UNEGOCIO) VALUES "
        "('000100000001X', '2024-12-13', '2024-12-20', 'ANA', 'Obra norte', NULL, 'P1', '1'), "
        "('000100000002X', '2024-12-14', '2024-12-21', 'BETO', 'Taller', NULL, 'P1', '1'), "
        "('000100000003X', '2024-12-01', '2024-12-05', 'CARLA', 'Ya pedida', '2024-12-02', 'P1', '1')",
        "INSERT INTO SOLICITUDCPRADET (NROSOLICITUD, USUARIO, IDARTICULO, DESCRIPCION, CANTIDAD, UNIMED, ESTADO) "
        "VALUES ('000100000001X', 'ANA', 'ART1', 'Cable', 4, 'MT', 1), "
        "('000100000001X', 'ANA', 'ART2', 'Lámpara d''oro', 10, 'UN', 1), "
        "('000100000002X', 'BETO', 'ART1', 'Cable', 4, 'MT', 1), "
        "('000100000002X', 'BETO', 'ART2', 'Lámpara d''oro', 5, 'UN', 0), "
        "('000100000003X', 'CARLA', 'ART1', 'Cable', 1, 'MT', 1)",
        "INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, CUENTA, NOMBRE, FECHA, CCOSTO, "
        "ANULADA, FINALIZADO) VALUES "
        "('SCOT', '000100000006X', '0001', '00000006', 'X', 'P2', NULL, '2024-12-11', '2', 0, 0), "
        "('SCOT', '000100000001X', '0001', '00000001', 'X', 'P1', 'Proveedor Uno', '2024-12-10', '1', 0, 0), "
        "('SCOT', '000100000002X', '0001', '00000002', 'X', 'P1', 'Proveedor Uno', '2024-12-10', '1', 0, 1), "
        "('SCOT', '000100000003X', '0001', '00000003', 'X', 'P1', 'Proveedor Uno', '2024-12-10', '1', 1, 1), "
        "('SCOT', '000100000004X', '0001', '00000004', 'X', 'P1', 'Proveedor Uno', '2024-12-10', '1', 1, 0), "
        "('OC', '000100000005X', '0001', '00000005', 'X', 'P1', 'Proveedor Uno', '2024-12-10', '1', 0, 0)",
        "INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA, LETRAS, EXTERNO, MODIFICANUMERACION, "
        "X_SUC_DEFAULT, X_NRO_DESDE, X_NRO_HASTA, X_ULTIMO_NRO) "
        "VALUES ('SCOT', 1, 'Solicitud de Cotización', 'COMPRAS', 'X', 0, 0, 1, 1, 99999999, 7)",
    };
    // Statements run in list order on one connection, so type T1 and account P1 are inserted
    // before the rows that name them.
    for (const QString& fila : filas)
        db.gestion().Execute(fila);
}
