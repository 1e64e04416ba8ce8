/*
 * AsignarDatosComprobante loads a stored voucher into three grids: tasks, article lines and other
 * concepts. ejecutar checks the complement, then runs its steps in order: it reads the settings
 * and the line limit, builds the WHERE filter that every query shares, reads the voucher's system,
 * opens the recordsets and fills each grid. The filter has to be built before any recordset is
 * opened. A failed setting read throws LecturaFallidaCarga, which puts the grids back as they were
 * before the load. An Abandono ends the load with false and keeps what was written.
 */
#include "vouchers/loading/CargaComprobante.h"

#include "vouchers/loading/BucleArticulos.h"
#include "vouchers/loading/CopiaGrilla.h"
#include "vouchers/loading/LecturaCarga.h"

#include "vouchers/common/ClsCmnCptes.h"

#include "db/DB_Dll.h"
#include "db/Literal.h"
#include "platform/controls/FlexGrid.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/NumberText.h"
#include "platform/vb/Strings.h"
#include "startup/Cfg.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include <QRegularExpression>

namespace vouchers {

namespace {

// A setting of the load; a failed read leaves it.
QString ajuste(const QString& clave)
{
    // An empty optional is a failed read rather than an empty setting, so it throws instead of
    // returning text.
    const std::optional<QString> valor = startup::CfgLeida(clave);
    if (!valor)
        throw LecturaFallidaCarga{};
    return *valor;
}

bool esSi(const QString& clave)
{
    // Only "SI", in any case, counts as yes; any other text, empty included, is no.
    return vb::SameText(ajuste(clave), u"SI");
}

// The complement goes into the filter as a number: only a whole number may.
bool esEntero(const QString& texto)
{
    // An optional sign and 1 to 18 digits, so "+42" matches and "4.2" or "" don't; 18 digits
    // always fit the toLongLong that armaFiltro applies.
    static const QRegularExpression entero(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    // Surrounding blanks are trimmed first, so " 7 " is accepted.
    return entero.match(vb::Trim(texto)).hasMatch();
}

} // namespace

bool AsignarDatosComprobante(ClsCmnCptes& cmn, const QString& TC, const QString& SucNroLetra,
                             const QString& IdComplemento, controls::FlexGrid& MSFlexGrid1,
                             controls::FlexGrid& MSFlexGrid2, controls::FlexGrid& MSFlexGrid3,
                             OpcionesCarga& opciones)
{
    CargaComprobante carga(cmn, TC, SucNroLetra, IdComplemento, MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, opciones);
    return carga.ejecutar();
}

CargaComprobante::CargaComprobante(ClsCmnCptes& cmn, const QString& TC, const QString& SucNroLetra,
                                   const QString& IdComplemento, controls::FlexGrid& tareas,
                                   controls::FlexGrid& articulos, controls::FlexGrid& otros,
                                   OpcionesCarga& opciones)
    : m_carga(cmn, TC, SucNroLetra, opciones), m_IdComplemento(IdComplemento), m_tareas(tareas),
      m_articulos(articulos), m_otros(otros)
{
}

// A sales voucher's complement is a whole number; anything else is refused
// with the type mismatch box before any read.
bool CargaComprobante::complementoValido() const
{
    // A purchases voucher is filtered by supplier account rather than by complement, so any
    // complement passes.
    if (m_carga.op.Compras || esEntero(m_IdComplemento))
        return true;
    startup::gUtil().MuestraError(
        vb::VbError(vb::errnum::TypeMismatch, vb::errnum::text(vb::errnum::TypeMismatch), Carga::rutina()), {},
        Carga::rutina());
    return false;
}

void CargaComprobante::leeSistema()
{
    const QVariant sistema = exigido(startup::gDB().DatosTabla(QStringLiteral("V_TA_CPTE"), m_carga.TC,
                                                               QStringLiteral("SISTEMA"), QStringLiteral("Codigo"), 8,
                                                               {}, true, false));
    // Decides whether IdRepartoRM is taken from the header in ejecutar.
    m_carga.sistemaCompras = vb::SameText(sistema.toString(), u"COMPRAS");
}

// The header recordset goes to the caller who asked for it, on its first row.
void CargaComprobante::entregaCabecera()
{
    OpcionesCarga& op = m_carga.op;
    // Only a caller who passed a destination gets the header.
    if (!op.LrcsCpte)
        return;
    ado::Recordset& cabecera = m_carga.cabecera;
    // Both BOF and EOF mean no rows, so MoveFirst is not tried on an empty recordset.
    if (!(cabecera.BOF() && cabecera.Eof()))
        cabecera.MoveFirst();
    *op.LrcsCpte = std::make_unique<ado::Recordset>(std::move(cabecera));
}

bool CargaComprobante::ejecutar()
{
    ClsCmnCptes& cmn = m_carga.cmn;
    OpcionesCarga& op = m_carga.op;
    // A voucher without lines must not leave the previous call's order behind.
    cmn.NPP_Cliente.clear();
    cmn.NPP_IDCpte.clear();
    // The grids hear of the cells written once, when the load ends.
    const controls::FlexGridModel::Batch tareas(m_tareas.cells());
    const controls::FlexGridModel::Batch articulos(m_articulos.cells());
    const controls::FlexGridModel::Batch otros(m_otros.cells());
    // Copies taken before anything is written, so a failed setting read can put every grid back.
    const CopiaGrilla antes[] = {CopiaGrilla(m_tareas), CopiaGrilla(m_articulos), CopiaGrilla(m_otros)};
    try {
        // Checked before the steps, so an invalid complement reads no settings.
        if (!complementoValido())
            return false;
        m_carga.pasos({
            [&] { leeAjustes(); },
            [&] { leeLimiteLineas(); },
            [&] { armaFiltro(); },
            [&] {
                // An NP whose number starts with "9999" is refreshed before the system is read and
                // the recordsets are opened.
                if (m_carga.SucNroLetra.left(4) == QLatin1String("9999") && m_carga.esTC(u"NP"))
                    refrescaProforma();
            },
            [&] { leeSistema(); },
            [&] { abreRecordsets(); },
            [&] {
                // leeAjustes set niega from IdRepartoRM earlier in this run, so niega follows the
                // caller's value (-98), not the header's. Purchases keep the caller's value.
                if (!m_carga.sistemaCompras)
                    op.IdRepartoRM =
                        static_cast<short>(vb::CInt(vb::Val(m_carga.leidaCabecera.texto(Campo::IdReparto))));
            },
            [&] { cargaTareas(); },
            [&] { BucleArticulos(m_carga, m_lineas, m_linea, m_articulos).ejecuta(); },
            [&] { cargaOtrosConceptos(); },
            [&] { entregaCabecera(); },
        });
        // Only the success path closes these; the header is not among them and may already belong
        // to the caller.
        cierraRecordsets();
        return true;
    } catch (const Abandono&) {
        // The grids keep what the steps wrote before the operator left.
        return false;
    } catch (const LecturaFallidaCarga&) {
        for (const CopiaGrilla& grilla : antes)
            grilla.restaura();
        // Nor an order kept for a next sheet that was never loaded.
        cmn.NPP_Cliente.clear();
        cmn.NPP_IDCpte.clear();
        return false;
    }
}

// The first kept record fills the grid's existing last row and each later one adds a row. Once any
// record has been written, one empty row is added at the end. Example: a grid of 2 rows and 3
// records with the middle one skipped gives rows 1 and 2 written and 4 rows in all.
void CargaComprobante::cargaFilas(ado::Recordset& rs, controls::FlexGrid& grid, const std::function<bool()>& salta,
                                   const std::function<void(int)>& fila)
{
    bool fin = true;
    // A recordset that is both at BOF and at EOF has no rows, so the loop does not run.
    m_carga.pasos({[&] { fin = rs.BOF() && rs.Eof(); }});
    bool primera = true;
    bool escrita = false;
    while (!fin) {
        bool saltada = false;
        m_carga.pasos({[&] { saltada = salta(); }});
        // A skipped record takes no row, so no empty row is left in between.
        if (!saltada) {
            m_carga.pasos({[&] {
                if (!primera)
                    grid.setRows(grid.Rows() + 1);
                primera = false;
                escrita = true;
            }});
            // The row is written outside the steps, so its errors are not routed through this
            // error box.
            fila(grid.Rows() - 1);
        }
        m_carga.pasos({[&] { rs.MoveNext(); }, [&] { fin = rs.Eof(); }});
    }
    if (escrita)
        m_carga.pasos({[&] { grid.setRows(grid.Rows() + 1); }});
}

void CargaComprobante::leeAjustes()
{
    Carga& c = m_carga;
    c.preciosFinales = esSi(QStringLiteral("PreciosFinales"));
    c.stockRemitos = esSi(QStringLiteral("DescargaStockRemitos"));
    // This runs before ejecutar replaces IdRepartoRM with the header's value.
    c.niega = c.op.IdRepartoRM == -98;
    c.entregaParcial = startup::TextoABooleano(ajuste(QStringLiteral("EntregaParcialRemito")), true);
    // Read once for the whole call: nothing the load does can change them.
    c.depositoEnCptes = esSi(QStringLiteral("PideDepositoEnCptes"));
    c.condIva = ajuste(QStringLiteral("CONDIVA"));
    c.facturaNPPreparadas = esSi(QStringLiteral("FacturaNPPreparadas"));
    c.ordenPorCodigo = esSi(QStringLiteral("OrdenaPorCodigo"));
}

// CANTLINEAS of the destination type and letter as the caller passed them.
void CargaComprobante::leeLimiteLineas()
{
    const OpcionesCarga& op = m_carga.op;
    QString sql = QStringLiteral("SELECT CANTLINEAS FROM TA_CONFIG_IMP_CPTE WHERE TC=") + db::Literal(op.CpteDestino)
                        + QStringLiteral(" AND LETRA=") + db::Literal(op.LetraDestino)
                        + QStringLiteral(" ORDER BY ID");
    ado::Recordset rs;
    // With no rows there is no limit; otherwise the first row by ID decides.
    if (!conFilas(startup::gDB().AbrirRecordset(sql, rs)))
        m_carga.limite = Carga::kSinLimite;
    else
        m_carga.limite =
            static_cast<short>(vb::CInt(FilaGuardada(rs).moneda(QStringLiteral("CantLineas")).toDouble()));
    startup::gDB().CierraRecordset(rs);
}

void CargaComprobante::armaFiltro()
{
    const OpcionesCarga& op = m_carga.op;
    m_prefijo = op.Compras ? QStringLiteral("C_") : QStringLiteral("V_");
    // The type is padded to 4 by FormateaCodigo. For sales the complement goes in as a number, so
    // " +007" becomes 7; complementoValido has already made sure it parses.
    m_filtro = QStringLiteral(" WHERE TC = ") + db::Literal(startup::gUtil().FormateaCodigo(vb::Trim(m_carga.TC), 4))
               + QStringLiteral(" AND IDCOMPROBANTE = ") + db::Literal(vb::Trim(m_carga.SucNroLetra));
    if (op.Compras)
        m_filtro += QStringLiteral(" AND CUENTA = ") + db::Literal(op.Proveedor);
    else
        m_filtro += QStringLiteral(" AND IdComplemento = ") + QString::number(vb::Trim(m_IdComplemento).toLongLong());
}

void CargaComprobante::abreRecordsets()
{
    db::DB_Dll& db = startup::gDB();
    OpcionesCarga& op = m_carga.op;
    const QString orden = QStringLiteral(" ORDER BY ID ");
    // The prefix picks the purchases (C_) or sales (V_) tables; every query orders by ID unless
    // sentenciaLineas says otherwise.
    QString sql = QStringLiteral("SELECT * FROM ") + m_prefijo + QStringLiteral("MV_CPTE  ") + m_filtro + orden;
    exige(db.AbrirRecordset(sql, m_carga.cabecera));
    // Reopened, so the field positions are looked up again.
    m_carga.leidaCabecera.abierto();
    sql = QStringLiteral("SELECT * FROM ") + m_prefijo + QStringLiteral("MV_CPTETAREAS  ") + m_filtro + op.WhrTareas + orden;
    exige(db.AbrirRecordset(sql, m_tareasRs));
    sql = sentenciaLineas(false);
    exige(db.AbrirRecordset(sql, m_lineas));
    // For invoice destinations the lines are opened again with the second query into the same
    // m_lineas. The letter defaults to "A" only here, after the line limit has been read with the
    // caller's letter.
    if (m_carga.reglas.factura) {
        if (op.LetraDestino.isEmpty())
            op.LetraDestino = QStringLiteral("A");
        sql = sentenciaLineas(true);
        exige(db.AbrirRecordset(sql, m_lineas));
    }
    // Done after the last open of m_lineas, so the positions match the recordset the loop reads.
    m_linea.abierto();
    sql = QStringLiteral("SELECT * FROM ") + m_prefijo + QStringLiteral("MV_CPTE_Observ  ") + m_filtro
          + QStringLiteral(" AND TIPO_OBS ='OC' ") + orden;
    exige(db.AbrirRecordset(sql, m_observ));
}

// The order of the lines; the invoicing query leaves out what an order has
// not prepared.
QString CargaComprobante::sentenciaLineas(bool segunda) const
{
    const bool np = m_carga.esTC(u"NP");
    QString orden;
    if (m_carga.facturaNPPreparadas) {
        if (!np)
            orden = QStringLiteral(" ORDER BY ID ");
        else if (segunda)
            orden = QStringLiteral(" AND ((Cantidad >= Cantidadpreparada AND CANTIDADAFACTURAR  > 0 )) ORDER BY PALLETS ");
        else
            orden = QStringLiteral(" ORDER BY  PALLETS ");
    } else if (m_carga.ordenPorCodigo) {
        orden = segunda ? QStringLiteral(" ORDER BY IDARTICULO") : QStringLiteral(" ORDER BY IDARTICULO ");
    } else {
        // Both variants give the same order; they differ only by a trailing blank.
        orden = segunda && np ? QStringLiteral(" ORDER BY ID") : QStringLiteral(" ORDER BY ID ");
    }
    return QStringLiteral("SELECT * FROM ") + m_prefijo + QStringLiteral("MV_CPTEINSUMOS  ") + m_filtro + orden;
}

void CargaComprobante::cierraRecordsets()
{
    db::DB_Dll& db = startup::gDB();
    db.CierraRecordset(m_tareasRs);
    db.CierraRecordset(m_lineas);
    db.CierraRecordset(m_observ);
}

// An amount of a task or other-concept record, converted into local
// currency when asked for, with the configured decimals.
QString CargaComprobante::importeConvertido(const FilaGuardada& fila, const QString& campo) const
{
    // Converting multiplies by the header's rate, so 10 at a rate of 3.5 gives "35". Otherwise the
    // stored text is used trimmed, and the header has to be open either way.
    const QString texto = m_carga.op.ConvertirMoneda ? vb::CStr(fila.numero(campo) * m_carga.cotizacion())
                                                     : fila.recortado(campo);
    return startup::FmtMoneda(vb::Trim(texto), -1, false);
}

} // namespace vouchers
