// Seeded random sequences of ticks, unticks, list rebuilds, provider choices
// and saves, in both views: no request line is lost, doubled or taken
// without being quoted.
#include "Ventana.h"

#include "platform/dravont2/Util.h"

#include <QMap>

#include <random>

namespace cotizacion_test {
namespace {

class Invariante : public VentanaCotizacion, public ::testing::WithParamInterface<unsigned> {
protected:
    // Twelve articles of two providers; eight requests whose lines repeat
    // articles with descriptions in either case and two units.
    void llenaSolicitudes(std::mt19937& azar)
    {
        ado::Connection& cnn = db.gestion();
        cnn.Execute(QStringLiteral("DELETE FROM SOLICITUDCPRADET"));
        for (int a = 1; a <= 12; ++a)
            db.insert(QStringLiteral("V_MA_ARTICULOS"),
                      {{"IDARTICULO", QStringLiteral("B%1").arg(a)}, {"DESCRIPCION", QStringLiteral("Art %1").arg(a)},
                       {"IDTIPO", "T1"}, {"CUENTAPROVEEDOR", a % 2 ? "P1" : "P2"}});
        for (int s = 1; s <= 8; ++s) {
            const QString nro = QStringLiteral("0002%1X").arg(s, 8, 10, QLatin1Char('0'));
            const QString usuario = QStringLiteral("U%1").arg(s % 4);
            db.insert(QStringLiteral("SOLICITUDCPRA"), {{"NROSOLICITUD", nro}, {"USUARIO", usuario},
                                                        {"FECHACARGA", "2024-12-01"}, {"UNEGOCIO", "1"}});
            const int lineas = 3 + static_cast<int>(azar() % 4);
            for (int l = 0; l < lineas; ++l) {
                const int a = 1 + static_cast<int>(azar() % 12);
                const QString desc = azar() % 3 ? QStringLiteral("Art %1").arg(a) : QStringLiteral("ART %1").arg(a);
                db.insert(QStringLiteral("SOLICITUDCPRADET"),
                          {{"NROSOLICITUD", nro}, {"USUARIO", usuario}, {"IDARTICULO", QStringLiteral("B%1").arg(a)},
                           {"DESCRIPCION", desc}, {"CANTIDAD", 1 + static_cast<int>(azar() % 9)},
                           {"UNIMED", azar() % 4 ? "UN" : "KG"}, {"ESTADO", 1}});
            }
        }
    }

    QMap<QString, double> porArticulo(const QString& sql)
    {
        QMap<QString, double> out;
        for (const QString& fila : consulta(db.gestion(), sql))
            out[fila.section('|', 0, 0).trimmed()] += fila.section('|', 1, 1).toDouble();
        return out;
    }

    void compruebaBase(const QMap<QString, double>& pedido)
    {
        const auto cotizado = porArticulo(QStringLiteral(
            "SELECT IDARTICULO, SUM(CANTIDAD) FROM C_MV_CPTEINSUMOS WHERE IDCOMPROBANTE > '000100000006X' "
            "GROUP BY IDARTICULO"));
        const auto pendiente = porArticulo(QStringLiteral(
            "SELECT IDARTICULO, SUM(CANTIDAD) FROM SOLICITUDCPRADET WHERE ESTADO = 1 GROUP BY IDARTICULO"));
        for (auto it = pedido.cbegin(); it != pedido.cend(); ++it)
            ASSERT_DOUBLE_EQ(cotizado.value(it.key()) + pendiente.value(it.key()), it.value()) << it.key().toStdString();
        ASSERT_EQ(consulta(db.gestion(), QStringLiteral(
                                             "SELECT COUNT(*) FROM SOLICITUDCPRADET D WHERE ESTADO = 0 AND NOT EXISTS "
                                             "(SELECT 1 FROM C_MV_CPTEINSUMOS I WHERE I.IDCOMPROBANTE = D.SCOT "
                                             "AND I.IDARTICULO = D.IDARTICULO)")),
                  QStringList{"0"});
    }

    // The quote's list holds, per article code, exactly the pending quantity
    // of the ticked request rows.
    void compruebaLista()
    {
        dravont2::Util& util = startup::gUtil();
        QMap<QString, double> esperado;
        const bool porArticulos = w().optArticulos->isChecked();
        for (int i = 1; i <= w().LvwCab->ListItems().Count(); ++i) {
            controls::ListItem* f = fila(w().LvwCab, i);
            if (!f->Checked())
                continue;
            if (porArticulos) {
                esperado[w().celda(f, kColCodigo)] += util.ValorMoneda(w().celda(f, kColCantidad)).toDouble();
                continue;
            }
            const auto deLaSolicitud = porArticulo(
                QStringLiteral("SELECT IDARTICULO, SUM(CANTIDAD) FROM SOLICITUDCPRADET WHERE ESTADO = 1 AND "
                               "NROSOLICITUD = '")
                + w().celda(f, kColNroSolicitud) + QStringLiteral("' GROUP BY IDARTICULO"));
            for (auto it = deLaSolicitud.cbegin(); it != deLaSolicitud.cend(); ++it)
                esperado[it.key()] += it.value();
        }
        QMap<QString, double> enLista;
        for (int i = 1; i <= w().LvwArt->ListItems().Count(); ++i)
            enLista[w().celda(fila(w().LvwArt, i), kColCodigo)] +=
                util.ValorMoneda(w().celda(fila(w().LvwArt, i), kColCantidad)).toDouble();
        ASSERT_EQ(enLista, esperado);
    }
};

TEST_P(Invariante, QuotedPlusPendingIsWhatWasRequestedAfterAnySequence)
{
    std::mt19937 azar(GetParam());
    llenaSolicitudes(azar);
    if (GetParam() % 2)
        porUsuarios();
    else
        w().Inicializa();
    const auto pedido = porArticulo(QStringLiteral("SELECT IDARTICULO, SUM(CANTIDAD) FROM SOLICITUDCPRADET GROUP BY IDARTICULO"));
    for (int paso = 0; paso < 150; ++paso) {
        SCOPED_TRACE(paso);
        const unsigned dado = azar() % 20;
        const int filasCab = w().LvwCab->ListItems().Count();
        const int filasArt = w().LvwArt->ListItems().Count();
        if (dado < 10 && filasCab > 0) {
            tilda(w().LvwCab, 1 + static_cast<int>(azar() % filasCab));
        } else if (dado < 12) {
            w().ArmaVistas();
        } else if (dado < 15 && filasArt > 0) {
            tilda(w().LvwArt, 1 + static_cast<int>(azar() % filasArt));
        } else if (dado < 17 && w().LstPro->count() > 0) {
            w().LstPro->setCurrentRow(static_cast<int>(azar() % w().LstPro->count()));
            w().LstPro_Click();
        } else if (dado < 19 && w().HayArticulosMarcados()) {
            if (w().TxtFields[4]->text().isEmpty())
                w().TxtFields[4]->setText(QStringLiteral("P1"));
            w().cmdGuardar_Click();
        } else if (dado == 19) {
            w().Fenlow1_Comando(QStringLiteral("NUEVO"));
        }
        compruebaLista();
        compruebaBase(pedido);
    }
}

INSTANTIATE_TEST_SUITE_P(Semillas, Invariante, ::testing::Values(1u, 2u, 3u, 4u, 7u, 8u));

} // namespace
} // namespace cotizacion_test
