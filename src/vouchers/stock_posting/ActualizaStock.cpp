#include "vouchers/stock_posting/ActualizaStock.h"

#include "vouchers/common/ClsCmnCptes.h"
#include "vouchers/common/ColumnasGrilla.h"
#include "vouchers/stock_posting/AjustesPosteo.h"
#include "vouchers/stock_posting/DescargaInsumos.h"
#include "vouchers/stock_posting/GeneraAsientoStock.h"
#include "vouchers/stock_posting/LecturaPosteo.h"
#include "vouchers/stock_posting/LiteralesStock.h"
#include "vouchers/stock_posting/PosteoStock.h"
#include "vouchers/stock_posting/SignoComprobante.h"
#include "vouchers/stock_posting/TipoMovimiento.h"

#include "numbering/NumberingText.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "db/Transaccion.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/EventPacer.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "ui_shared/Dll_Display.h"
#include "ui_shared/PendingEvents.h"
#include "ui_shared/ProgressSign.h"

#include <QRegularExpression>
#include <QSet>

#include <map>
#include <memory>
#include <optional>

namespace vouchers {

namespace {

using namespace stock;

const QString kEnGrilla = QStringLiteral("ELDELGRID");
const QString kAviso = QStringLiteral("Aviso al operador");
// Characters of a movement statement, about.
constexpr qsizetype kLargoMovimiento = 800;

class Posteo {
public:
    explicit Posteo(PosteoStock& s)
        : s(s), m_sucursal(s.SucNroLetra.mid(0, 4)), m_numero(s.SucNroLetra.mid(4, 8)),
          m_letra(s.SucNroLetra.mid(12, 1))
    {
        s.entrega = [this](const SentenciaStock& sentencia) { entrega(sentencia); };
        s.paso = [this](const vb::Step& step) { paso(step); };
        m_memoriaAsiento.todaLaGrilla = true;
    }

    // The whole posting: true when it stands (committed, or handed to the
    // caller in SqlTemp). Whatever fails has been shown; nothing leaves as
    // an exception, and an immediate posting that fails leaves nothing.
    bool ejecuta()
    {
        // Held past the failure's box, so the box sees the transaction as the
        // failure left it (lost or not).
        std::optional<db::Transaccion> transaccion;
        try {
            if (!s.p.GeneraSentenciaSQL)
                transaccion.emplace(startup::gDB(), QStringLiteral("ActualizaStock"));
            m_buscaMovimientoPropio = transaccion && transaccion->propia();
            corre();
            cierraCartel();
            return !transaccion || transaccion->confirma(movimientosGrabados());
        } catch (const SalidaPosteo&) {
        } catch (const vb::VbError& e) {
            cierraCartel();
            avisa(e);
        }
        cierraCartel();
        if (transaccion && transaccion->estado() == db::Transaccion::Estado::Unida)
            retiraProvisionales();
        return false;
    }

private:
    // Read right after the posting's first movement row, inside its
    // transaction: the id the server gave that row, with the article and
    // sequence this posting wrote in it. SQLite gives the id of a row rolled
    // back to the next insert, so once the link died before the commit the
    // id alone may name a row another station wrote meanwhile; that row
    // holding what this posting wrote is this posting stored. A row whose
    // article or sequence is empty leaves nothing to ask.
    void leeMovimientoPropio()
    {
        m_buscaMovimientoPropio = false;
        ado::Recordset rs;
        AbreLecturaPosteo(
            QStringLiteral("SELECT ID, IDARTICULO, SECUENCIA FROM V_MV_STOCK WHERE ID = @@IDENTITY"), rs);
        const QVariant id = rs.Eof() ? QVariant() : rs.value(QStringLiteral("ID"));
        const QVariant articulo = rs.Eof() ? QVariant() : rs.value(QStringLiteral("IDARTICULO"));
        const QVariant secuencia = rs.Eof() ? QVariant() : rs.value(QStringLiteral("SECUENCIA"));
        startup::gDB().CierraRecordset(rs);
        if (!articulo.isNull() && !secuencia.isNull())
            m_movimientoPropio = QVariantList{id, articulo, secuencia};
    }

    // A posting that fails inside the caller's transaction takes back the
    // input rows still under their provisional identifier: a caller that
    // commits all the same stores no row under a number never handed out.
    void retiraProvisionales()
    {
        if (s.provisional.isEmpty())
            return;
        try {
            startup::gDB().gCnn().Execute(QStringLiteral("DELETE FROM V_MV_STOCK WHERE TC = ? AND IDCOMPROBANTE = ?"),
                                          QVariantList{Codigo4(QStringLiteral("PE")), s.provisional});
        } catch (const vb::VbError& e) {
            avisa(e);
        }
    }

    db::Transaccion::Comprobacion movimientosGrabados() const
    {
        if (!m_movimientoPropio)
            return {};
        return [this](ado::Connection& cnn) {
            const ado::Recordset rs = cnn.Execute(
                QStringLiteral("SELECT COUNT(*) AS CUANTOS FROM V_MV_STOCK WITH (READCOMMITTEDLOCK) "
                               "WHERE ID = ? AND IDARTICULO = ? AND SECUENCIA = ?"),
                *m_movimientoPropio);
            return rs.value(QStringLiteral("CUANTOS")).toLongLong() > 0;
        };
    }

    void corre()
    {
        prepara();
        pasadas();
        DescargaInsumos(s, s.signoPasada);
        if (s.p.EsTransferencia) {
            s.pasada = 3;
            DescargaInsumos(s, static_cast<short>(-s.signoPasada));
        }
        cierraCartel();
        if (s.p.GeneraSentenciaSQL)
            paso([&] { asientoDelComprobante(); });
    }

    void cierraCartel()
    {
        if (m_cartel)
            ui_shared::gDisplay().CartelCerrar();
        m_cartel = false;
    }

    void avisa(const vb::VbError& e)
    {
        startup::gDB().TratamientoErrores(e, ui::style::vbOKOnly + ui::style::vbCritical,
                                          QStringLiteral("ActualizaStock"));
    }

    // One step under the routine's error box: 4 repeats it, 5 goes on, any
    // other answer leaves the posting.
    void paso(const vb::Step& step)
    {
        if (!m_pasos.run({step}))
            throw SalidaPosteo{};
    }

    void rechaza(const QString& mensaje)
    {
        cierraCartel();
        ui::prompter().MsgBox(mensaje, ui::style::vbCritical + ui::style::vbOKOnly, kAviso);
        throw SalidaPosteo{};
    }

    void eventos()
    {
        ui_shared::runPendingEventsFor(m_cartel ? ui_shared::gDisplay().ventana() : nullptr);
        m_eventos.ran();
    }

    // Inside the item loop the window repaints and the sign moves as often
    // as a person can see, without a trip through the event loop for every
    // statement.
    void eventosDelBucle()
    {
        if (m_eventos.due())
            eventos();
    }

    // ---- preparation -------------------------------------------------------
    void prepara()
    {
        paso([&] { leeAjustes(); });
        paso([&] { yaPosteado(); });
        if (s.p.MuestraCartel) {
            ui_shared::gDisplay().CartelInicio(QStringLiteral("Grabando Stock...."), 0);
            m_cartel = true;
        }
        paso([&] { preparaOrigen(); });
        paso([&] { preparaFecha(); });
        paso([&] { preparaDepositos(); });
        paso([&] { fechaRecepcion(); });
        paso([&] { preparaSigno(); });
        eventos();
        paso([&] { preparaMotivo(); });
        paso([&] { preparaPasadas(); });
        paso([&] { LeeArticulosDeGrilla(s, m_memoriaAsiento); });
    }

    void leeAjustes()
    {
        s.cargaInsumos = AjusteSI(QStringLiteral("CargaInsumosProduccion"));
        s.descargaInsumos = !AjusteSI(QStringLiteral("DescargaInsumosProduccion"));
        m_loteING = AjusteSI(QStringLiteral("AsignacionAutomaticaDeLoteING"));
        m_loteINGOP = AjusteSI(QStringLiteral("AsignacionAutomaticaDeLoteINGOP"));
        s.confirmaUDEquiv = AjusteSI(QStringLiteral("ConfirmaUDEquiv"));
        s.tipoMov = 0;
        s.cuentaCopia = s.p.Cuenta;
        s.esOP = vb::SameText(s.TC, QStringLiteral("OP"));
        s.esCompras = vb::SameText(
            DatoPosteo(QStringLiteral("V_TA_CPTE"), s.TC, QStringLiteral("SISTEMA"), QStringLiteral("Codigo"), true)
                .toString(),
            QStringLiteral("COMPRAS"));
        const QString irOblig = Ajuste(QStringLiteral("IR_Oblig"));
        m_irObligatorio = !(vb::Trim(irOblig).isEmpty() || vb::SameText(irOblig, QStringLiteral("NO")));
    }

    // A voucher whose entry is there was posted already: posting it again
    // would move its stock twice.
    void yaPosteado()
    {
        if (TieneAsiento(s.cmn, s.TC, s.tipoMov) && AsientoYaCargado(s.TC, m_sucursal, m_numero, m_letra))
            throw SalidaPosteo{};
    }

    // Origin type and voucher: a text literal, NULL, or each row's own.
    static QString origen(const QString& valor, bool& desdeGrid)
    {
        desdeGrid = vb::SameText(vb::Trim(valor), kEnGrilla);
        if (desdeGrid)
            return vb::Trim(valor);
        return vb::Trim(valor).isEmpty() ? QStringLiteral("NULL") : Texto(valor);
    }

    void preparaOrigen()
    {
        s.p.TcOrigen = Codigo4(s.p.TcOrigen);
        s.tieneSpnl = s.esOP && TieneSPNL(s.TC, s.SucNroLetra);
        s.p.TcOrigen = origen(s.p.TcOrigen, s.tcOrigenDesdeGrid);
        if (!vb::Trim(s.p.ComprobanteOrigen).isEmpty())
            s.comprobanteOrigen = s.p.ComprobanteOrigen;
        s.p.ComprobanteOrigen = origen(s.p.ComprobanteOrigen, s.cpteOrigenDesdeGrid);
    }

    void preparaFecha()
    {
        const std::optional<QDate> dia = LeeFecha(s.fecha);
        if (!dia)
            rechaza(QStringLiteral("La fecha del comprobante no es válida: ") + s.fecha);
        s.fechaLiteral = Fecha(*dia);
        s.fechaTexto = FechaTexto(*dia);
        // The complement goes into the rows as it stands: a whole number only,
        // whatever the answer to an error box would be.
        static const QRegularExpression entero(QStringLiteral("^ *[-+]?[0-9]+ *$"));
        if (!s.esCompras && !entero.match(s.IdComplemento).hasMatch())
            rechaza(QStringLiteral("El complemento del comprobante no es un número entero: ") + s.IdComplemento);
    }

    void preparaDepositos()
    {
        const QString deposito = vb::Trim(s.p.IdDeposito);
        if (vb::SameText(deposito, kEnGrilla))
            s.deposito = kEnGrilla;
        else
            s.deposito = Codigo4(deposito.isEmpty() ? Ajuste(QStringLiteral("DepositoDefault")) : deposito);
        s.destino = Codigo4(s.p.IdDepositoDestino);
        if (s.p.EsTransferencia && s.destino.isEmpty())
            rechaza(QStringLiteral("La transferencia no tiene depósito de destino"));
        if (s.esOP)
            s.destino = s.deposito;
        s.p.IdDeposito = s.deposito == kEnGrilla ? kEnGrilla : Texto(s.deposito);
        s.p.IdDepositoDestino = s.destino.isEmpty() ? QStringLiteral("NULL") : Texto(s.destino);
    }

    // A purchase order received by this voucher gets its reception date once.
    void fechaRecepcion()
    {
        if (!vb::SameText(s.p.TcOrigen, QStringLiteral("'OC'")) || m_irObligatorio
            || !(vb::SameText(s.TC, QStringLiteral("FCC")) || vb::SameText(s.TC, QStringLiteral("RMC"))))
            return;
        entrega(QStringLiteral("UPDATE C_MV_CPTE SET FechaRecepcion=") + s.fechaLiteral + QStringLiteral(" WHERE TC=")
                + s.p.TcOrigen + QStringLiteral(" AND IDCOMPROBANTE=") + s.p.ComprobanteOrigen
                + QStringLiteral(" AND FechaRecepcion IS NULL"));
    }

    void preparaSigno()
    {
        if (s.p.SignoRemota != 0)
            s.signo = s.p.SignoRemota > 0 ? 1 : -1;
        else
            s.signo = ObtieneSignoComprobante(s.cmn, s.TC, false);
        // Without a sign the movements would go the wrong way.
        if (s.signo == 0) {
            cierraCartel();
            throw SalidaPosteo{};
        }
        if (s.signo == 1 && (m_loteING || (s.esOP && m_loteINGOP)))
            s.p.LoteFijo = ObtieneLoteAutomatico();
    }

    void preparaMotivo()
    {
        const QString motivo = vb::Trim(s.p.IdMotivoStock);
        s.motivoDesdeGrid = vb::SameText(motivo, kEnGrilla);
        if (s.motivoDesdeGrid)
            return;
        const QString limpio = SinComillas(s.p.IdMotivoStock);
        s.p.IdMotivoStock = Texto(Codigo4(vb::Trim(limpio).isEmpty() ? Ajuste(QStringLiteral("MotivoStockDefault"))
                                                                     : limpio));
    }

    void preparaPasadas()
    {
        s.pasadas = (s.p.EsTransferencia || s.esOP) && !(s.esOP && s.tieneSpnl) ? 2 : 1;
        s.secuencia = s.p.SecuenciaFija > 0 ? s.p.SecuenciaFija : 0;
        if (!s.esOP)
            return;
        ado::Recordset rs;
        AbreLecturaPosteo(QStringLiteral("SELECT MAX(SECUENCIA) AS MAX_SECUENCIA FROM V_MV_STOCK WHERE TC = ")
                              + Texto(Codigo4(s.TC)) + QStringLiteral(" AND IDCOMPROBANTE = ") + Texto(s.SucNroLetra),
                          rs);
        s.secuencia = static_cast<float>(
            numbering::SinFilas(rs) ? 0 : numbering::ValDe(rs.value(QStringLiteral("MAX_SECUENCIA"))));
        startup::gDB().CierraRecordset(rs);
        if (s.secuencia != 0)
            s.secuencia += 1;
    }

    // ---- passes ----------------------------------------------------------
    void pasadas()
    {
        // SqlTemp grows by a statement per movement: room for about one per
        // row and pass at once, instead of copying it over as it grows.
        if (s.p.GeneraSentenciaSQL)
            s.p.SqlTemp.reserve(s.p.SqlTemp.size() + qsizetype(s.grid.Rows()) * s.pasadas * kLargoMovimiento);
        for (s.pasada = 1; s.pasada <= s.pasadas; ++s.pasada) {
            s.signoPasada = signoDePasada();
            const int filas = s.grid.Rows();
            for (int fila = 1; fila < filas; ++fila)
                if (filaUsada(fila))
                    postaFila(fila);
        }
        s.pasada = s.pasadas;
        eventos();
    }

    short signoDePasada() const
    {
        if (s.esOP)
            return s.pasada == 1 ? 1 : -1;
        if (s.p.EsTransferencia)
            return s.pasada == 1 ? -1 : 1;
        return s.signo;
    }

    bool filaUsada(int fila) const
    {
        if (s.grid.TextMatrix(fila, ColArticulo).isEmpty())
            return false;
        if (Moneda(s.grid.TextMatrix(fila, ColCantidad)) == vb::Currency()
            && Moneda(s.grid.TextMatrix(fila, ColBultos)) == vb::Currency())
            return false;
        if (s.esOP)
            return (s.grid.TextMatrix(fila, ColCantidadInsumo) == QLatin1String("-1")) == (s.pasada == 1);
        return true;
    }

    void postaFila(int fila)
    {
        std::vector<ItemStock> items;
        paso([&] {
            // The way back of a transfer moves exactly what left.
            if (s.p.EsTransferencia && s.pasada == 2)
                items = m_itemsPrimeraPasada[fila];
            else
                items = ItemsDeFila(s.grid, fila, s.signoPasada, s.p.LoteFijo);
            if (s.p.EsTransferencia && s.pasada == 1)
                m_itemsPrimeraPasada[fila] = items;
        });
        const RepartoFila reparto(items);
        for (std::size_t i = 0; i < items.size(); ++i) {
            s.secuencia += 1;
            eventosDelBucle();
            if (items[i].Cantidad < 0 && s.esOP && s.tieneSpnl)
                return;
            m_movimiento.vacia();
            paso([&] { SentenciaMovimiento(s, fila, reparto, i, m_movimiento); });
            // An item whose row could not be built and was ignored writes nothing.
            if (m_movimiento.isEmpty())
                continue;
            muestraAvance(fila);
            entrega(m_movimiento);
            if (m_buscaMovimientoPropio)
                leeMovimientoPropio();
            asientoDeFila(fila);
        }
    }

    void muestraAvance(int fila)
    {
        if (!m_cartel)
            return;
        bool cancelado = false;
        const QString linea2 = vb::Trim(s.grid.TextMatrix(fila, ColArticulo)) + QStringLiteral("  ")
            + s.grid.TextMatrix(fila, ColDescripcion);
        ui_shared::gDisplay().CartelMostrar(cancelado, QStringLiteral("Grabando Stock..."), linea2,
                                            QString::number(fila) + QStringLiteral(" de ")
                                                + QString::number(s.grid.Rows() - 1));
    }

    // ---- statements --------------------------------------------------------
    // Accumulation mode appends the statement for the caller; immediate mode
    // runs it and stops at the first error the connection reports.
    void entrega(const QString& sql)
    {
        if (s.p.GeneraSentenciaSQL) {
            s.p.SqlTemp += QLatin1Char('\r') + sql;
            return;
        }
        QString sentencia = sql;
        long registros = 0;
        startup::gDB().EjecutaConsultaSQL(sentencia, registros);
        revisaEjecucion();
    }

    // Immediate mode runs the rows of one shape through one statement read
    // once: no text to translate and parse per row.
    void entrega(const SentenciaStock& sentencia)
    {
        if (!sentencia.preparada()) {
            entrega(sentencia.texto());
            return;
        }
        long registros = 0;
        startup::gDB().EjecutaPreparada(preparadaPara(sentencia), sentencia.valores(), registros);
        revisaEjecucion();
    }

    // One prepared statement per statement text: the rows of one shape share it.
    ado::PreparedStatement& preparadaPara(const SentenciaStock& sentencia)
    {
        std::unique_ptr<ado::PreparedStatement>& lugar = m_preparadas[sentencia.texto()];
        if (!lugar) {
            lugar = startup::gDB().PreparaSentencia(sentencia.texto());
            if (!lugar)
                revisaEjecucion();
        }
        return *lugar;
    }

    void revisaEjecucion()
    {
        eventosDelBucle();
        const ado::Errors& errores = startup::gDB().gCnn().errors();
        if (errores.Count() > 0)
            rechaza(errores.Item(0).Description);
    }

    // Immediate mode: the entry of a grid row is asked for once per call,
    // however many items and passes the row has.
    void asientoDeFila(int fila)
    {
        if (s.p.GeneraSentenciaSQL || m_filasConAsiento.contains(fila))
            return;
        m_filasConAsiento.insert(fila);
        std::vector<SentenciaStock> asiento;
        paso([&] { asiento = pideAsiento(0, fila, m_memoriaAsiento, true); });
        for (const SentenciaStock& sentencia : asiento)
            entrega(sentencia);
    }

    std::vector<SentenciaStock> pideAsiento(short tipoMov, long soloRegistro, MemoriaAsiento& memoria,
                                            bool preparada)
    {
        QString motivo = s.p.IdMotivoStock;
        QString tc = s.TC;
        QString suc = m_sucursal;
        QString nro = m_numero;
        QString letra = m_letra;
        bool esDebito = true;
        short secuencia = 1;
        bool fallo = false;
        std::vector<SentenciaStock> sentencias = SentenciasAsientoStock(
            s.cmn, s.grid, motivo, tc, suc, nro, letra, s.fecha, esDebito, tipoMov, soloRegistro, secuencia, memoria,
            preparada, fallo);
        if (fallo)
            throw SalidaPosteo{};
        return sentencias;
    }

    void asientoDelComprobante()
    {
        s.tipoMov = TipoMovimientoStock(s.TC, s.p.TcOrigen, s.enComodato, s.cuentaCopia);
        MemoriaAsiento memoria;
        s.p.SqlTemp += QLatin1Char('\r');
        for (const SentenciaStock& sentencia : pideAsiento(s.tipoMov, 0, memoria, false))
            s.p.SqlTemp += QStringLiteral("\r\n") + sentencia.texto();
        eventos();
    }

    PosteoStock& s;
    // The posting's one runner: every step of every row and pass goes
    // through it.
    vb::StepRunner m_pasos{vb::OnError::Report, [this](const vb::VbError& e) {
                               cierraCartel();
                               return static_cast<int>(startup::gDB().TratamientoErrores(
                                   e, std::nullopt, QStringLiteral("ActualizaStock")));
                           }};
    // The voucher's branch, number and letter, as its entry names them.
    const QString m_sucursal;
    const QString m_numero;
    const QString m_letra;
    bool m_cartel = false;
    bool m_buscaMovimientoPropio = false; // it commits its own transaction and has not read the id yet
    std::optional<QVariantList> m_movimientoPropio; // id, article and sequence of its first movement row
    ui::EventPacer m_eventos;
    bool m_loteING = false;
    bool m_loteINGOP = false;
    bool m_irObligatorio = false;
    std::map<int, std::vector<ItemStock>> m_itemsPrimeraPasada;
    std::map<QString, std::unique_ptr<ado::PreparedStatement>> m_preparadas;
    // The movement being written, its room kept from item to item.
    SentenciaStock m_movimiento;
    MemoriaAsiento m_memoriaAsiento;
    QSet<int> m_filasConAsiento;
};

} // namespace

void ActualizaStock(ClsCmnCptes& cmn, controls::FlexGrid& MSFlexGrid2, const QString& TC,
                    const QString& SucNroLetra, const QString& IdComplemento, const QString& fecha,
                    ParametrosStock& p)
{
    p.HayError = false;
    if (vb::Trim(startup::gUNegocio).isEmpty()) {
        ui::prompter().MsgBox(QStringLiteral("ERROR EN ASIGNACION DE UNIDAD DE NEGOCIO\r\n"
                                             "Verifique si el usuario tiene asignado una unidad de negocio"),
                              ui::style::vbCritical + ui::style::vbOKOnly, QStringLiteral("Atencion!"));
        p.HayError = true;
        return;
    }
    stock::PosteoStock estado{cmn, MSFlexGrid2, TC, SucNroLetra, IdComplemento, fecha, p};
    cmn.AsientoRetenido.PideNuevo = true;
    cmn.AsientoRetenido.Posteando = true;
    p.HayError = !Posteo(estado).ejecuta();
    cmn.AsientoRetenido.Posteando = false;
}

} // namespace vouchers
