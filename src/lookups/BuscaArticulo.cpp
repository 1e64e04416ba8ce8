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

#include <QStringList>

#include <cstring>
#include <utility>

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

// The steps of one resolution, and room for all of them.
constexpr std::size_t kPasos = 32;

// Appends steps made in place: copied out of a braced list, each step would
// be made twice.
template <typename... Pasos>
void agrega(std::vector<vb::Step>& pasos, Pasos&&... nuevos)
{
    (pasos.emplace_back(std::forward<Pasos>(nuevos)), ...);
}

// Voucher types that take articles of any business unit.
const QStringList& tiposSinControlUNegocio()
{
    static const QStringList tipos{QStringLiteral("FP"), QStringLiteral("NCFP"), QStringLiteral("NP")};
    return tipos;
}

// One resolution: the caller's arguments and what the steps share.
class Resolucion {
public:
    Resolucion(QString& CodArticulo, std::unique_ptr<ado::Recordset>& RsArticulo, bool SoloLectura,
               QString& UnidadBase)
        : m_cod(CodArticulo), m_trabajo(RsArticulo, SoloLectura), m_unidadBase(UnidadBase), m_soloLectura(SoloLectura)
    {
    }

    // Runs the statement; on a row the base unit follows it.
    bool Abre(const QString& sql)
    {
        const bool fila = m_trabajo.Abre(sql);
        if (fila)
            m_unidadBase = startup::gUtil().ValorCampo(m_trabajo.rs()[QStringLiteral("UdBase")]).toString();
        return fila;
    }
    // The next statement of a chain that stops at the first row; its text is
    // built only when it runs.
    template <typename Sentencia>
    void Busca(const Sentencia& sentencia)
    {
        if (!hallado)
            hallado = Abre(sentencia());
    }
    // The search by article code, answered by the read-ahead when it can.
    void BuscaPorCodigo()
    {
        if (hallado)
            return;
        const QStringList f = formas(m_cod);
        const QString sql = porFormasDeCodigo(f);
        // The read-ahead serves read-only rows only.
        const ArticulosLeidos* leidos = m_soloLectura ? ArticulosLeidos::actual() : nullptr;
        if (!leidos || !leidos->abre(f, sql, m_trabajo.rs(), m_unidadBase)) {
            hallado = Abre(sql);
            return;
        }
        hallado = true;
    }
    const QString& Codigo() const { return m_cod; }
    QString IdArticulo() { return startup::gUtil().ValorCampo(m_trabajo.rs()[QStringLiteral("IdArticulo")]).toString(); }
    ado::Recordset& rs() { return m_trabajo.rs(); }
    void Devuelve() { m_trabajo.Devuelve(); }

    bool hallado = false;
    bool primeraPorBarra = false;
    bool porProveedor = false;   // the article's own codes found nothing and a supplier was given
    bool listado = false;        // the price list named an article

private:
    QString& m_cod;
    RecordsetTrabajo m_trabajo;
    QString& m_unidadBase;
    bool m_soloLectura;
};

bool esOtraUnidadDeNegocio(ado::Recordset& rs, const QString& TipoCpte)
{
    if (tiposSinControlUNegocio().contains(TipoCpte, Qt::CaseInsensitive))
        return false;
    const QVariant tipo = rs.value(QStringLiteral("idTipo"));
    return !tipo.isNull() && tipo.toString().compare(startup::gUNegocio, Qt::CaseInsensitive) != 0;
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

bool ArticulosLeidos::abre(const QStringList& formas, const QString& sql, ado::Recordset& rs,
                           QString& unidadBase) const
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
    db.CierraRecordset(rs);
    // The row is shown where it was read, not copied.
    rs.attach(&db.gCnn(), sql, new ado::RecordsetData(lectura.compartida, fila->fila));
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

    FormasCodigoArticulo formas;
    std::unique_ptr<Resolucion> r;
    const QString cuenta = vb::Trim(CtaProveedor);
    const QString lista = startup::gUtil().FormateaCodigo(vb::Trim(ListaPrecios), 4);

    std::vector<vb::Step> pasos;
    pasos.reserve(kPasos);
    agrega(pasos,
        [&] { formas.CalculaDivisor(); },
        [&] {
            UnidadBase.clear();
            r = std::make_unique<Resolucion>(CodArticulo, RsArticulo, SoloLectura, UnidadBase);
        },
        [&] {
            if (CodArticulo.size() <= 3)
                PorCodigoBarra = false;
        });
    for (vb::Step& paso : formas.Lectura(CodArticulo, CantidadLeida, ImporteLeido, LoteLeido))
        pasos.push_back(std::move(paso));

    // The article's own codes, up to the first row.
    agrega(pasos,
        [&] {
            r->primeraPorBarra = PorCodigoBarra;
            if (PorCodigoBarra)
                r->Busca([&] { return porBarraPrimero(r->Codigo()); });
            else
                r->BuscaPorCodigo();
        },
        [&] { r->Busca([&] { return porBarra(r->Codigo()); }); },
        [&] { r->Busca([&] { return porBarraConUnidad("CODIGOBARRADUN", "UD_TTE", r->Codigo()); }); },
        [&] { r->Busca([&] { return porBarraConUnidad("CODIGOBARRA1", "UMCB1", r->Codigo()); }); },
        [&] { r->Busca([&] { return porBarraConUnidad("CODIGOBARRA2", "UMCB2", r->Codigo()); }); },
        [&] { r->Busca([&] { return porBarraConUnidad("CODIGOBARRA3", "UMCB3", r->Codigo()); }); },
        [&] { r->Busca([&] { return porBarraConUnidad("CODIGOBARRA4", "UMCB4", r->Codigo()); }); },
        [&] {
            if (r->primeraPorBarra)
                r->Busca([&] { return porCodigo(r->Codigo()); });
        },
        [&] {
            if (r->hallado)
                CodArticulo = r->IdArticulo();
        });

    // The supplier's codes: those of the price list first, when one is given.
    agrega(pasos,
        [&] { r->porProveedor = !r->hallado && !cuenta.isEmpty(); },
        [&] {
            if (r->porProveedor && !vb::Trim(ListaPrecios).isEmpty())
                r->listado = r->Abre(porLista(r->Codigo(), lista));
        },
        [&] {
            if (r->listado)
                CodArticulo = r->IdArticulo();
        },
        [&] {
            if (r->listado)
                r->hallado = r->Abre(porArticuloListado(r->Codigo()));
        },
        [&] {
            if (r->porProveedor && !r->listado)
                r->hallado = r->Abre(porCodigoProveedor(r->Codigo(), cuenta));
        },
        [&] {
            if (r->porProveedor && !r->hallado && CodArticulo.contains(QLatin1Char('.')))
                r->hallado = r->Abre(porCodigoProveedorTecleado(CodArticulo, cuenta));
        },
        [&] {
            if (r->porProveedor && r->hallado)
                CodArticulo = r->IdArticulo();
        });

    agrega(pasos,
        [&] { r->Devuelve(); },
        [&] {
            ado::Recordset& rs = r->rs();
            if (rs.BOF() || rs.Eof())
                return;
            const QVariant descripcion = rs.value(QStringLiteral("Descripcion"));
            if (descripcion.isNull())
                throw vb::VbError(kUsoInvalidoDeNull, QStringLiteral("Invalid use of Null"));
            DescArticulo = descripcion.toString();
        },
        [&] {
            if (!r->hallado || !startup::gRazonSocialPorUneg || !ArticulosLeidos::esProgramaDe(startup::kProgramasVentas)
                || !esOtraUnidadDeNegocio(r->rs(), TipoCpte))
                return;
            if (AvisoUNegocio == 0) {
                ui::prompter().MsgBox(
                    QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada"),
                    ui::style::vbOKOnly);
                r->hallado = false;
            } else if (AvisoUNegocio == 1) {
                AvisoUNegocio = 2;
            }
        },
        [&] { formas.AplicaUnidadPeso(UnidadBase, CantidadLeida); }
    );

    const bool completo =
        vb::StepRunner(vb::OnError::Report, [](const vb::VbError& e) { return startup::AvisoError(e); }).run(pasos);
    return completo && r && r->hallado;
}

} // namespace lookups
