#include "lookups/BuscaArticulo.h"

#include "lookups/FormasCodigoArticulo.h"
#include "lookups/RecordsetTrabajo.h"
#include "numbering/LecturaPrevia.h"
#include "numbering/NumberingText.h"
#include "startup/ProgramasSuite.h"

#include "db/DB_Dll.h"
#include "platform/ado/RecordsetData.h"

#include "platform/dravont2/Util.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"
#include "startup/AjustesCargados.h"
#include "startup/ErrorRoutine.h"
#include "startup/GlobalModule.h"

#include <QAnyStringView>
#include <QStringList>
#include <QUtf8StringView>

#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace lookups {

namespace {

constexpr long kUsoInvalidoDeNull = 94;

// A code column compared with a code. The suite's article master stores a
// code of digits right-aligned in its width, a site that stores codes as typed
// holds plain digits: both are found, blanks around the code ignored
// (trailing blanks the collation ignores itself). The column stays bare, so
// its index serves the search.
QStringList formas(const QString& codigo)
{
    const QString alineado = startup::gUtil().FormateaCodigo(codigo, 25);
    const QString tal = vb::Trim(codigo);
    if (tal.isEmpty() || tal == alineado)
        return {alineado};
    return {alineado, tal};
}

// `sql` followed by a code column compared with the forms of a code, built in
// one piece.
QString comparaFormas(QString sql, const QString& columna, const char* igual, const QStringList& f)
{
    qsizetype largo = sql.size() + columna.size() + 16;
    for (const QString& forma : f)
        largo += forma.size() + 4;
    sql.reserve(largo);
    sql += columna;
    if (f.size() == 1) {
        sql += QLatin1String(igual);
        numbering::AgregaLiteral(sql, f[0]);
        return sql;
    }
    sql += QStringLiteral(" IN (");
    numbering::AgregaLiteral(sql, f[0]);
    sql += QStringLiteral(", ");
    numbering::AgregaLiteral(sql, f[1]);
    sql += QLatin1Char(')');
    return sql;
}

// `sql` followed by a code column compared with a code.
QString compara(QString sql, const QString& columna, const char* igual, const QString& codigo)
{
    return comparaFormas(std::move(sql), columna, igual, formas(codigo));
}

// The statements on the article view; the blanks inside are the suite's own.
QString porFormasDeCodigo(const QStringList& f)
{
    return comparaFormas(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE "),
                         QStringLiteral("IDARTICULO"), " = ", f);
}

QString porCodigo(const QString& codigo)
{
    return porFormasDeCodigo(formas(codigo));
}

QString porBarraPrimero(const QString& codigo)
{
    return compara(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE "),
                   QStringLiteral("codigobarra"), " =  ", codigo);
}

QString porBarra(const QString& codigo)
{
    return compara(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE "),
                   QStringLiteral("codigobarra"), " =  ", codigo);
}

// A bar code with a unit of its own: the row's last column is that unit, or
// the article's own when it has none.
QString porBarraConUnidad(const char* columna, const char* unidad, const QString& codigo)
{
    return compara(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(%1,IDUNIDAD) AS IDUNIDAD FROM V_MA_ARTICULOS WHERE ")
                       .arg(QLatin1String(unidad)),
                   QLatin1String(columna), " = ", codigo);
}

QString porLista(const QString& codigo, const QString& lista)
{
    return compara(QStringLiteral("SELECT IDARTICULO,IDARTICULOPROVEEDOR,idunidad as UdBase FROM V_MA_PRECIOS WHERE "),
                   QStringLiteral("IDARTICULOPROVEEDOR"), " = ", codigo)
        + QStringLiteral(" and IDLISTA = ") + Literal(lista) + QStringLiteral(" AND TIPOLISTA = 'C'");
}

QString porArticuloListado(const QString& codigo)
{
    return compara(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE "),
                   QStringLiteral("idarticulo"), " = ", codigo);
}

QString porCodigoProveedor(const QString& codigo, const QString& cuenta)
{
    return compara(QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE "),
                   QStringLiteral("CodigoArtProveedor"), " = ", codigo)
        + QStringLiteral(" and CuentaProveedor = ") + Literal(cuenta);
}

// The supplier's code as typed, trimmed, not fitted to the article width.
QString porCodigoProveedorTecleado(const QString& codigo, const QString& cuenta)
{
    return QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_MA_ARTICULOS WHERE CodigoArtProveedor = ")
        + Literal(vb::Trim(codigo)) + QStringLiteral(" and CuentaProveedor = ") + Literal(cuenta);
}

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

// One resolution: the caller's arguments and what the steps share.
struct Resolucion {
    Resolucion(QString& CodArticulo, std::unique_ptr<ado::Recordset>& RsArticulo, bool SoloLectura,
               bool& PorCodigoBarra, QString& DescArticulo, const QString& CtaProveedor, QString& UnidadBase,
               const QString& ListaPrecios, double& CantidadLeida, vb::Currency& ImporteLeido,
               QString& LoteLeido, const QString& TipoCpte, short& AvisoUNegocio)
        : cod(CodArticulo), soloLectura(SoloLectura), porCodigoBarra(PorCodigoBarra), descripcion(DescArticulo),
          cuenta(vb::Trim(CtaProveedor)), unidadBase(UnidadBase), listaPrecios(ListaPrecios), tipoCpte(TipoCpte),
          avisoUNegocio(AvisoUNegocio), lector(CodArticulo, CantidadLeida, ImporteLeido, LoteLeido),
          trabajo(RsArticulo, SoloLectura)
    {
    }

    // Runs the statement; on a row the base unit follows it.
    bool Abre(const QString& sql)
    {
        const bool fila = trabajo.Abre(sql);
        if (fila)
            unidadBase = rs()[QStringLiteral("UdBase")].Text();
        return fila;
    }
    // The next statement of a chain that stops at the first row, made from
    // the code only when it runs.
    void Busca(QString (*sentencia)(const QString& codigo))
    {
        if (!hallado)
            hallado = Abre(sentencia(cod));
    }
    // The search by article code, answered by the read-ahead when it can.
    void BuscaPorCodigo()
    {
        if (hallado)
            return;
        const QStringList f = formas(cod);
        // The read-ahead serves read-only rows only.
        const ArticulosLeidos* leidos = soloLectura ? ArticulosLeidos::actual() : nullptr;
        hallado = (leidos && leidos->abre(f, rs(), unidadBase)) || Abre(porFormasDeCodigo(f));
    }
    // The article's price list, fitted to its width.
    QString Lista() const { return startup::gUtil().FormateaCodigo(vb::Trim(listaPrecios), 4); }
    // The code becomes the row's IdArticulo, Null a null text. A code that
    // is that text already stays as it is, without the text made again.
    void TomaIdArticulo()
    {
        const ado::Field id = rs()[QStringLiteral("IdArticulo")];
        const QByteArrayView utf8 = id.Utf8();
        if (utf8.isNull() || cod.isNull() || !QAnyStringView::equal(QUtf8StringView(utf8.data(), utf8.size()), cod))
            cod = id.Text();
    }
    void LeeDescripcion()
    {
        if (rs().BOF() || rs().Eof())
            return;
        const QVariant valor = rs().value(QStringLiteral("Descripcion"));
        if (valor.isNull())
            throw vb::VbError(kUsoInvalidoDeNull, QStringLiteral("Invalid use of Null"));
        descripcion = valor.toString();
    }
    // In the sales programs, an article of another business unit.
    void ControlaUnidadDeNegocio()
    {
        if (!hallado || !startup::gRazonSocialPorUneg || !ArticulosLeidos::esProgramaDe(startup::kProgramasVentas)
            || !esOtraUnidadDeNegocio(rs(), tipoCpte))
            return;
        if (avisoUNegocio == 0) {
            ui::prompter().MsgBox(
                QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada"),
                ui::style::vbOKOnly);
            hallado = false;
        } else if (avisoUNegocio == 1) {
            avisoUNegocio = 2;
        }
    }
    ado::Recordset& rs() { return trabajo.rs(); }

    QString& cod;
    const bool soloLectura;
    bool& porCodigoBarra;
    QString& descripcion;
    const QString cuenta;
    QString& unidadBase;
    const QString& listaPrecios;
    const QString& tipoCpte;
    short& avisoUNegocio;
    FormasCodigoArticulo lector; // the forms the typed code may take
    RecordsetTrabajo trabajo;
    bool hallado = false;
    bool primeraPorBarra = false;
    bool porProveedor = false;   // the article's own codes found nothing and a supplier was given
    bool listado = false;        // the price list named an article
};

using Paso = void (*)(Resolucion&);

template <int N>
void lectura(Resolucion& r)
{
    r.lector.Lee(N);
}
static_assert(FormasCodigoArticulo::kPasosLectura == 7, "the reading steps listed below");

// The steps of a resolution, in their order; each is a step of the runner.
constexpr Paso kPasos[] = {
    [](Resolucion& r) { r.lector.CalculaDivisor(); },
    [](Resolucion& r) { r.unidadBase.clear(); },
    [](Resolucion& r) {
        if (r.cod.size() <= 3)
            r.porCodigoBarra = false;
    },
    lectura<0>, lectura<1>, lectura<2>, lectura<3>, lectura<4>, lectura<5>, lectura<6>,
    // The article's own codes, up to the first row.
    [](Resolucion& r) {
        r.primeraPorBarra = r.porCodigoBarra;
        if (r.porCodigoBarra)
            r.Busca(porBarraPrimero);
        else
            r.BuscaPorCodigo();
    },
    [](Resolucion& r) { r.Busca(porBarra); },
    [](Resolucion& r) {
        r.Busca([](const QString& c) { return porBarraConUnidad("CODIGOBARRADUN", "UD_TTE", c); });
    },
    [](Resolucion& r) {
        r.Busca([](const QString& c) { return porBarraConUnidad("CODIGOBARRA1", "UMCB1", c); });
    },
    [](Resolucion& r) {
        r.Busca([](const QString& c) { return porBarraConUnidad("CODIGOBARRA2", "UMCB2", c); });
    },
    [](Resolucion& r) {
        r.Busca([](const QString& c) { return porBarraConUnidad("CODIGOBARRA3", "UMCB3", c); });
    },
    [](Resolucion& r) {
        r.Busca([](const QString& c) { return porBarraConUnidad("CODIGOBARRA4", "UMCB4", c); });
    },
    [](Resolucion& r) {
        if (r.primeraPorBarra)
            r.Busca(porCodigo);
    },
    [](Resolucion& r) {
        if (r.hallado)
            r.TomaIdArticulo();
    },
    // The supplier's codes: those of the price list first, when one is given.
    [](Resolucion& r) { r.porProveedor = !r.hallado && !r.cuenta.isEmpty(); },
    [](Resolucion& r) {
        if (r.porProveedor && !vb::Trim(r.listaPrecios).isEmpty())
            r.listado = r.Abre(porLista(r.cod, r.Lista()));
    },
    [](Resolucion& r) {
        if (r.listado)
            r.TomaIdArticulo();
    },
    [](Resolucion& r) {
        if (r.listado)
            r.hallado = r.Abre(porArticuloListado(r.cod));
    },
    [](Resolucion& r) {
        if (r.porProveedor && !r.listado)
            r.hallado = r.Abre(porCodigoProveedor(r.cod, r.cuenta));
    },
    [](Resolucion& r) {
        if (r.porProveedor && !r.hallado && r.cod.contains(QLatin1Char('.')))
            r.hallado = r.Abre(porCodigoProveedorTecleado(r.cod, r.cuenta));
    },
    [](Resolucion& r) {
        if (r.porProveedor && r.hallado)
            r.TomaIdArticulo();
    },
    [](Resolucion& r) { r.trabajo.Devuelve(); },
    [](Resolucion& r) { r.LeeDescripcion(); },
    [](Resolucion& r) { r.ControlaUnidadDeNegocio(); },
    [](Resolucion& r) { r.lector.AplicaUnidadPeso(r.unidadBase); },
};

// The resolution whose steps are running. One started while they run (from
// an error box) puts back the one before it when it ends.
thread_local Resolucion* gEnCurso = nullptr;

class EnCurso {
public:
    explicit EnCurso(Resolucion& r) : m_anterior(std::exchange(gEnCurso, &r)) {}
    ~EnCurso() { gEnCurso = m_anterior; }
    EnCurso(const EnCurso&) = delete;
    EnCurso& operator=(const EnCurso&) = delete;

private:
    Resolucion* m_anterior;
};

template <std::size_t... I>
std::vector<vb::Step> pasosDe(std::index_sequence<I...>)
{
    return {vb::Step([] { kPasos[I](*gEnCurso); })...};
}

// Runs the steps under the common error box. They are made once, for every
// resolution: each step works on the one in force.
bool corre(Resolucion& r)
{
    static const std::vector<vb::Step> pasos = pasosDe(std::make_index_sequence<std::size(kPasos)>());
    const EnCurso enCurso(r);
    return vb::StepRunner(vb::OnError::Report, [](const vb::VbError& e) { return startup::AvisoError(e); })
        .run(pasos);
}

const ArticulosLeidos* gArticulosLeidos = nullptr;

} // namespace

ArticulosLeidos::ArticulosLeidos(const QStringList& codigos)
    : m_programaDeVentas(startup::EsProgramaDe(startup::kProgramasVentas)),
      m_programaMaestroArticulos(startup::EsProgramaDe(startup::kProgramasMaestroArticulos)),
      m_anterior(gArticulosLeidos)
{
    QStringList todas;
    for (const QString& codigo : codigos)
        todas << formas(startup::gUtil().FormateaCodigo(vb::Trim(codigo), 25));
    if (leeTodas(todas)) {
        m_leidas.reserve(todas.size());
        for (const QString& forma : todas)
            m_leidas.insert(numbering::ClaveCodigo(forma));
    } else {
        m_filas.clear();
        m_lecturas.clear();
    }
    gArticulosLeidos = this;
}

ArticulosLeidos::~ArticulosLeidos()
{
    gArticulosLeidos = m_anterior;
}

const ArticulosLeidos* ArticulosLeidos::actual()
{
    return gArticulosLeidos;
}

bool ArticulosLeidos::esProgramaDe(const char* seccion)
{
    const ArticulosLeidos* leidos = actual();
    if (leidos && std::strcmp(seccion, startup::kProgramasVentas) == 0)
        return leidos->m_programaDeVentas;
    if (leidos && std::strcmp(seccion, startup::kProgramasMaestroArticulos) == 0)
        return leidos->m_programaMaestroArticulos;
    return startup::EsProgramaDe(seccion);
}

// False when a list cannot be read: the object then answers no code.
bool ArticulosLeidos::leeTodas(const QStringList& formas)
{
    m_filas.reserve(formas.size());
    return numbering::LeePorListas(
        QStringLiteral("SELECT *,IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE IDARTICULO IN ("), formas,
        [this](ado::Recordset& rs) {
            const int id = rs.fields().indexOf(QStringLiteral("IDARTICULO"));
            const int udBase = rs.fields().indexOf(QStringLiteral("UdBase"));
            if (id < 0 || udBase < 0)
                return false;
            m_lecturas.push_back({rs.takeResult(), udBase});
            const ado::ResultRows& filas = m_lecturas.back().filas.rows;
            const qsizetype lectura = qsizetype(m_lecturas.size()) - 1;
            for (qsizetype fila = 0; fila < filas.size(); ++fila)
                m_filas.insert(numbering::ClaveCodigo(filas.string(fila, id)), Ubicacion{lectura, fila});
            return true;
        });
}

bool ArticulosLeidos::abre(const QStringList& formas, ado::Recordset& rs, QString& unidadBase) const
{
    const Ubicacion* fila = nullptr;
    for (const QString& forma : formas) {
        const QString clave = numbering::ClaveCodigo(forma);
        if (!m_leidas.contains(clave))
            return false;
        const auto hallada = m_filas.constFind(clave);
        if (hallada == m_filas.cend())
            continue;
        // Two rows: which one the statement gives first is the server's choice.
        if (fila)
            return false;
        fila = &*hallada;
    }
    if (!fila)
        return false;
    const Lectura& lectura = m_lecturas[size_t(fila->lectura)];
    db::DB_Dll& db = startup::gDB();
    if (rs.State() != ado::adStateClosed)
        db.CierraRecordset(rs);
    // The row is shown where it was read, not copied.
    auto mostrada = std::make_unique<ado::RecordsetData>(lectura.compartida, fila->fila);
    mostrada->writeSource = porFormasDeCodigo;
    mostrada->sourceParts = formas;
    rs.attach(&db.gCnn(), QString(), mostrada.release());
    // The field's value as text, Null as a null text.
    unidadBase = lectura.filas.rows.string(fila->fila, lectura.udBase);
    return true;
}

bool BuscaArticulo(QString& CodArticulo, std::unique_ptr<ado::Recordset>& RsArticulo, bool SoloLectura,
                   bool& PorCodigoBarra, QString& DescArticulo, const QString& CtaProveedor,
                   QString& UnidadBase, const QString& ListaPrecios, double& CantidadLeida,
                   vb::Currency& ImporteLeido, QString& LoteLeido, const QString& TipoCpte,
                   short& AvisoUNegocio)
{
    if (vb::Trim(CodArticulo).isEmpty())
        return false;
    Resolucion r(CodArticulo, RsArticulo, SoloLectura, PorCodigoBarra, DescArticulo, CtaProveedor, UnidadBase,
                 ListaPrecios, CantidadLeida, ImporteLeido, LoteLeido, TipoCpte, AvisoUNegocio);
    return corre(r) && r.hallado;
}

} // namespace lookups
