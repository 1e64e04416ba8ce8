#include "lookups/ResolucionArticulo.h"

#include "lookups/BuscaArticulo.h"
#include "lookups/SentenciasArticulo.h"
#include "startup/ProgramasSuite.h"

#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "startup/AjustesCargados.h"
#include "startup/ErrorRoutine.h"
#include "startup/GlobalModule.h"

#include <QAnyStringView>
#include <QStringList>
#include <QUtf8StringView>

#include <iterator>

namespace lookups {

namespace {

constexpr long kUsoInvalidoDeNull = 94;

// Voucher types that take articles of any business unit.
const QStringList& tiposSinControlUNegocio()
{
    static const QStringList tipos{QStringLiteral("FP"), QStringLiteral("NCFP"), QStringLiteral("NP")};
    return tipos;
}

bool esOtraUnidadDeNegocio(ado::Recordset& rs, const QString& TipoCpte)
{
    if (tiposSinControlUNegocio().contains(TipoCpte, Qt::CaseInsensitive))
        return false;
    const QVariant tipo = rs.value(QStringLiteral("idTipo"));
    return !tipo.isNull() && tipo.toString().compare(startup::gUNegocio, Qt::CaseInsensitive) != 0;
}

// The resolution whose steps are running. One started while they run (from
// an error box) puts back the one before it when it ends.
thread_local ResolucionArticulo* gEnCurso = nullptr;

class EnCurso {
public:
    explicit EnCurso(ResolucionArticulo& r) : m_anterior(std::exchange(gEnCurso, &r)) {}
    ~EnCurso() { gEnCurso = m_anterior; }
    EnCurso(const EnCurso&) = delete;
    EnCurso& operator=(const EnCurso&) = delete;

private:
    ResolucionArticulo* m_anterior;
};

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
        m_unidadBase = rs()[QStringLiteral("UdBase")].Text();
    return fila;
}

// The next statement of a chain that stops at the first row, made from the
// code only when it runs.
void ResolucionArticulo::Busca(QString (*sentencia)(const QString& codigo))
{
    if (!m_hallado)
        m_hallado = Abre(sentencia(m_cod));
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

// The code becomes the row's IdArticulo, Null a null text. A code that is
// that text already stays as it is, without the text made again.
void ResolucionArticulo::TomaIdArticulo()
{
    const ado::Field id = rs()[QStringLiteral("IdArticulo")];
    const QByteArrayView utf8 = id.Utf8();
    const QUtf8StringView guardado(utf8.data(), utf8.size());
    if (utf8.isNull() || m_cod.isNull() || !QAnyStringView::equal(guardado, m_cod))
        m_cod = id.Text();
}

void ResolucionArticulo::LeeDescripcion()
{
    if (rs().BOF() || rs().Eof())
        return;
    const ado::Field descripcion = rs()[QStringLiteral("Descripcion")];
    if (descripcion.IsNull())
        throw vb::VbError(kUsoInvalidoDeNull, QStringLiteral("Invalid use of Null"));
    m_descripcion = descripcion.Text();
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

template <int N>
void ResolucionArticulo::lectura(ResolucionArticulo& r)
{
    r.m_lector.Lee(N);
}
static_assert(FormasCodigoArticulo::kPasosLectura == 7, "the reading steps listed below");

const ResolucionArticulo::Paso ResolucionArticulo::kPasos[] = {
    [](ResolucionArticulo& r) { r.m_lector.CalculaDivisor(); },
    [](ResolucionArticulo& r) { r.m_unidadBase.clear(); },
    [](ResolucionArticulo& r) {
        if (r.m_cod.size() <= 3)
            r.m_porCodigoBarra = false;
    },
    lectura<0>, lectura<1>, lectura<2>, lectura<3>, lectura<4>, lectura<5>, lectura<6>,
    // The article's own codes, up to the first row.
    [](ResolucionArticulo& r) {
        r.m_primeraPorBarra = r.m_porCodigoBarra;
        if (r.m_porCodigoBarra)
            r.Busca(porBarraPrimero);
        else
            r.BuscaPorCodigo();
    },
    [](ResolucionArticulo& r) { r.Busca(porBarra); },
    [](ResolucionArticulo& r) {
        r.Busca([](const QString& c) { return porBarraConUnidad("CODIGOBARRADUN", "UD_TTE", c); });
    },
    [](ResolucionArticulo& r) {
        r.Busca([](const QString& c) { return porBarraConUnidad("CODIGOBARRA1", "UMCB1", c); });
    },
    [](ResolucionArticulo& r) {
        r.Busca([](const QString& c) { return porBarraConUnidad("CODIGOBARRA2", "UMCB2", c); });
    },
    [](ResolucionArticulo& r) {
        r.Busca([](const QString& c) { return porBarraConUnidad("CODIGOBARRA3", "UMCB3", c); });
    },
    [](ResolucionArticulo& r) {
        r.Busca([](const QString& c) { return porBarraConUnidad("CODIGOBARRA4", "UMCB4", c); });
    },
    [](ResolucionArticulo& r) {
        if (r.m_primeraPorBarra)
            r.Busca(porCodigo);
    },
    [](ResolucionArticulo& r) {
        if (r.m_hallado)
            r.TomaIdArticulo();
    },
    // The supplier's codes: those of the price list first, when one is given.
    [](ResolucionArticulo& r) { r.m_porProveedor = !r.m_hallado && !r.m_cuenta.isEmpty(); },
    [](ResolucionArticulo& r) {
        if (r.m_porProveedor && !vb::Trim(r.m_listaPrecios).isEmpty())
            r.m_listado = r.Abre(porLista(r.m_cod, r.Lista()));
    },
    [](ResolucionArticulo& r) {
        if (r.m_listado)
            r.TomaIdArticulo();
    },
    [](ResolucionArticulo& r) {
        if (r.m_listado)
            r.m_hallado = r.Abre(porArticuloListado(r.m_cod));
    },
    [](ResolucionArticulo& r) {
        if (r.m_porProveedor && !r.m_listado)
            r.m_hallado = r.Abre(porCodigoProveedor(r.m_cod, r.m_cuenta));
    },
    [](ResolucionArticulo& r) {
        if (r.m_porProveedor && !r.m_hallado && r.m_cod.contains(QLatin1Char('.')))
            r.m_hallado = r.Abre(porCodigoProveedorTecleado(r.m_cod, r.m_cuenta));
    },
    [](ResolucionArticulo& r) {
        if (r.m_porProveedor && r.m_hallado)
            r.TomaIdArticulo();
    },
    [](ResolucionArticulo& r) { r.m_trabajo.Devuelve(); },
    [](ResolucionArticulo& r) { r.LeeDescripcion(); },
    [](ResolucionArticulo& r) { r.ControlaUnidadDeNegocio(); },
    [](ResolucionArticulo& r) { r.m_lector.AplicaUnidadPeso(r.m_unidadBase); },
};

template <std::size_t... I>
std::vector<vb::Step> ResolucionArticulo::pasosDe(std::index_sequence<I...>)
{
    return {vb::Step([] { kPasos[I](*gEnCurso); })...};
}

// The steps are made once, for every resolution: each works on the one in
// force.
bool ResolucionArticulo::Resuelve()
{
    static const std::vector<vb::Step> pasos = pasosDe(std::make_index_sequence<std::size(kPasos)>());
    const EnCurso enCurso(*this);
    const bool completo =
        vb::StepRunner(vb::OnError::Report, [](const vb::VbError& e) { return startup::AvisoError(e); }).run(pasos);
    return completo && m_hallado;
}

} // namespace lookups
