#include "lookups/ResolucionArticulo.h"

#include "lookups/ArticulosLeidos.h"
#include "lookups/SentenciasArticulo.h"
#include "numbering/TipoEnLista.h"
#include "startup/ProgramasSuite.h"

#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "startup/AjustesCargados.h"
#include "startup/ErrorRoutine.h"
#include "startup/GlobalModule.h"

#include <QStringList>

namespace lookups {

namespace {

bool esOtraUnidadDeNegocio(ado::Recordset& rs, const QString& TipoCpte)
{
    // These voucher types take articles of any business unit.
    if (numbering::TipoEnLista(TipoCpte, {u"FP", u"NCFP", u"NP"}))
        return false;
    const QVariant tipo = rs.value(QStringLiteral("idTipo"));
    return !tipo.isNull() && !vb::SameText(tipo.toString(), startup::gUNegocio);
}

} // namespace

ResolucionArticulo::ResolucionArticulo(QString& CodArticulo, std::unique_ptr<ado::Recordset>& RsArticulo,
                                       bool SoloLectura, bool& PorCodigoBarra, QString& DescArticulo,
                                       const QString& CtaProveedor, QString& UnidadBase,
                                       const QString& ListaPrecios, double& CantidadLeida,
                                       vb::Currency& ImporteLeido, QString& LoteLeido, const QString& TipoCpte,
                                       short& AvisoUNegocio, const ArticulosLeidos* Leidos)
    : m_cod(CodArticulo), m_soloLectura(SoloLectura), m_porCodigoBarra(PorCodigoBarra),
      m_descripcion(DescArticulo), m_cuenta(vb::Trim(CtaProveedor)), m_unidadBase(UnidadBase),
      m_listaPrecios(ListaPrecios), m_tipoCpte(TipoCpte), m_avisoUNegocio(AvisoUNegocio), m_leidos(Leidos),
      m_lector(CodArticulo, CantidadLeida, ImporteLeido, LoteLeido, Leidos), m_trabajo(RsArticulo, SoloLectura)
{
}

// Runs the statement; on a row the base unit follows it.
bool ResolucionArticulo::Abre(const QString& sql)
{
    const bool fila = m_trabajo.Abre(sql);
    if (fila)
        m_unidadBase = rs().value(QStringLiteral("UdBase")).toString();
    return fila;
}

// The next statement of a chain that stops at the first row, made from the
// code only when it runs.
void ResolucionArticulo::Busca(QString (*sentencia)(const QString& codigo))
{
    if (!m_hallado)
        m_hallado = Abre(sentencia(m_cod));
}

// A bar code with a unit of its own, while nothing is found.
void ResolucionArticulo::BuscaConUnidad(const char* columna, const char* unidad)
{
    if (!m_hallado)
        m_hallado = Abre(porBarraConUnidad(columna, unidad, m_cod));
}

// The search by article code, answered by the read-ahead when it can.
void ResolucionArticulo::BuscaPorCodigo()
{
    if (m_hallado)
        return;
    const QStringList f = formas(m_cod);
    // The read-ahead serves read-only rows only.
    const ArticulosLeidos* leidos = m_soloLectura ? m_leidos : nullptr;
    m_hallado = (leidos && leidos->abre(f, rs(), m_unidadBase)) || Abre(porFormasDeCodigo(f));
}

// The price list, fitted to its width.
QString ResolucionArticulo::Lista() const
{
    return startup::gUtil().FormateaCodigo(vb::Trim(m_listaPrecios), 4);
}

// The code becomes the row's IdArticulo, Null a null text.
void ResolucionArticulo::TomaIdArticulo()
{
    m_cod = rs().value(QStringLiteral("IdArticulo")).toString();
}

void ResolucionArticulo::LeeDescripcion()
{
    if (rs().BOF() || rs().Eof())
        return;
    const QVariant descripcion = rs().value(QStringLiteral("Descripcion"));
    if (descripcion.isNull())
        throw vb::VbError(vb::errnum::InvalidUseOfNull);
    m_descripcion = descripcion.toString();
}

// In the sales programs, an article of another business unit.
void ResolucionArticulo::ControlaUnidadDeNegocio()
{
    if (!m_hallado || !startup::gRazonSocialPorUneg || !esProgramaDe(m_leidos, startup::kProgramasVentas)
        || !esOtraUnidadDeNegocio(rs(), m_tipoCpte))
        return;
    if (m_avisoUNegocio == 0) {
        ui::prompter().MsgBox(
            QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada"),
            ui::style::vbOKOnly);
        m_hallado = false;
    } else if (m_avisoUNegocio == 1) {
        m_avisoUNegocio = 2;
    }
}

// What the typed code says: the scale's and the prefixes' parts.
bool ResolucionArticulo::PasosLectura(vb::StepRunner& pasos)
{
    return pasos.run({
        [&] { m_lector.CalculaDivisor(); },
        [&] { m_unidadBase.clear(); },
        [&] {
            if (m_cod.size() <= 3)
                m_porCodigoBarra = false;
        },
        [&] { m_lector.LeePrograma(); },
        [&] { m_lector.LeePrefijoCantidad(); },
        [&] { m_lector.LeePrefijoLote(); },
        [&] { m_lector.LeeCodigoBalanza(); },
        [&] { m_lector.TomaCodigoBalanza(); },
        [&] { m_lector.LeeCantidad(); },
        [&] { m_lector.LeeImporte(); },
    });
}

// The article's own codes, up to the first row.
bool ResolucionArticulo::PasosCodigosPropios(vb::StepRunner& pasos)
{
    return pasos.run({
        [&] {
            m_primeraPorBarra = m_porCodigoBarra;
            if (m_porCodigoBarra)
                Busca(porBarraPrimero);
            else
                BuscaPorCodigo();
        },
        [&] { Busca(porBarra); },
        [&] { BuscaConUnidad("CODIGOBARRADUN", "UD_TTE"); },
        [&] { BuscaConUnidad("CODIGOBARRA1", "UMCB1"); },
        [&] { BuscaConUnidad("CODIGOBARRA2", "UMCB2"); },
        [&] { BuscaConUnidad("CODIGOBARRA3", "UMCB3"); },
        [&] { BuscaConUnidad("CODIGOBARRA4", "UMCB4"); },
        [&] {
            if (m_primeraPorBarra)
                Busca(porCodigo);
        },
        [&] {
            if (m_hallado)
                TomaIdArticulo();
        },
    });
}

// The supplier's codes: those of the price list first, when one is given.
bool ResolucionArticulo::PasosCodigosProveedor(vb::StepRunner& pasos)
{
    return pasos.run({
        [&] { m_porProveedor = !m_hallado && !m_cuenta.isEmpty(); },
        [&] {
            if (m_porProveedor && !vb::Trim(m_listaPrecios).isEmpty())
                m_listado = Abre(porLista(m_cod, Lista()));
        },
        [&] {
            if (m_listado)
                TomaIdArticulo();
        },
        [&] {
            if (m_listado)
                m_hallado = Abre(porArticuloListado(m_cod));
        },
        [&] {
            if (m_porProveedor && !m_listado)
                m_hallado = Abre(porCodigoProveedor(m_cod, m_cuenta));
        },
        [&] {
            if (m_porProveedor && !m_hallado && m_cod.contains(QLatin1Char('.')))
                m_hallado = Abre(porCodigoProveedorTecleado(m_cod, m_cuenta));
        },
        [&] {
            if (m_porProveedor && m_hallado)
                TomaIdArticulo();
        },
    });
}

// The answer: the row found, its description and unit.
bool ResolucionArticulo::PasosRespuesta(vb::StepRunner& pasos)
{
    return pasos.run({
        [&] { m_trabajo.Devuelve(); },
        [&] { LeeDescripcion(); },
        [&] { ControlaUnidadDeNegocio(); },
        [&] { m_lector.AplicaUnidadPeso(m_unidadBase); },
    });
}

// The steps, in their order, under the common error box: 4 repeats the
// failing step, 5 goes on, anything else leaves the resolution.
db::Lectura ResolucionArticulo::Resuelve()
{
    // Each group runs its steps where they stand, none copied: a load
    // resolves an article for every line.
    vb::StepRunner pasos(vb::OnError::Report, AvisoBusqueda);
    if (!(PasosLectura(pasos) && PasosCodigosPropios(pasos) && PasosCodigosProveedor(pasos) && PasosRespuesta(pasos)))
        return db::Lectura::Fallida;
    return m_hallado ? db::Lectura::ConFilas : db::Lectura::SinFilas;
}

} // namespace lookups
