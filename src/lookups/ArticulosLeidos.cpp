#include "lookups/ArticulosLeidos.h"

#include "lookups/SentenciasArticulo.h"
#include "articles/LecturaPrevia.h"
#include "startup/ProgramasSuite.h"

#include "db/DB_Dll.h"
#include "platform/ado/RecordsetData.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"
#include "startup/GlobalModule.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstring>

namespace lookups {

namespace {

// What the read-ahead selects: the columns asked for and those the search
// reads itself, or all of them. The names are the callers' own constants;
// anything but a plain column name selects all of them.
QString seleccion(const QStringList& columnas)
{
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList todas{QStringLiteral("IDARTICULO"), QStringLiteral("DESCRIPCION"), QStringLiteral("IDTIPO")};
    for (const QString& columna : columnas) {
        if (!nombre.match(columna).hasMatch())
            return QStringLiteral("*");
        if (!todas.contains(columna, Qt::CaseInsensitive))
            todas << columna;
    }
    return columnas.isEmpty() ? QStringLiteral("*") : todas.join(QLatin1Char(','));
}

} // namespace

ArticulosLeidos::ArticulosLeidos(const QStringList& codigos, const QStringList& columnas)
    : m_programaDeVentas(startup::EsProgramaDe(startup::kProgramasVentas)),
      m_programaMaestroArticulos(startup::EsProgramaDe(startup::kProgramasMaestroArticulos))
{
    QStringList todas;
    for (const QString& codigo : codigos)
        todas << formas(startup::gUtil().FormateaCodigo(vb::Trim(codigo), 25));
    if (leeTodas(todas, columnas)) {
        for (const QString& forma : todas)
            m_filas[articles::ClaveCodigo(forma)].pedida = true;
    } else {
        m_filas.clear();
        m_lecturas.clear();
    }
}

bool esProgramaDe(const ArticulosLeidos* leidos, const char* seccion)
{
    return leidos ? leidos->esProgramaDe(seccion) : startup::EsProgramaDe(seccion);
}

bool ArticulosLeidos::esProgramaDe(const char* seccion) const
{
    if (std::strcmp(seccion, startup::kProgramasVentas) == 0)
        return m_programaDeVentas;
    if (std::strcmp(seccion, startup::kProgramasMaestroArticulos) == 0)
        return m_programaMaestroArticulos;
    return startup::EsProgramaDe(seccion);
}

// False when a list cannot be read: the object then answers no code.
bool ArticulosLeidos::leeTodas(const QStringList& formas, const QStringList& columnas)
{
    m_filas.reserve(formas.size());
    return articles::LeePorListas(
        QStringLiteral("SELECT ") + seleccion(columnas)
            + QStringLiteral(",IDUNIDAD AS UDBASE FROM V_MA_ARTICULOS WHERE IDARTICULO IN ("),
        formas,
        [this](ado::Recordset& rs) {
            const int id = rs.fields().indexOf(QStringLiteral("IDARTICULO"));
            const int udBase = rs.fields().indexOf(QStringLiteral("UdBase"));
            if (id < 0 || udBase < 0)
                return false;
            m_lecturas.push_back({rs.takeResult(), udBase});
            const ado::ResultRows& filas = m_lecturas.back().filas.rows;
            const qsizetype lectura = qsizetype(m_lecturas.size()) - 1;
            for (qsizetype fila = 0; fila < filas.size(); ++fila)
                m_filas.insert(articles::ClaveCodigo(filas.string(fila, id)), Ubicacion{lectura, fila, false});
            return true;
        });
}

bool ArticulosLeidos::abre(const QStringList& formas, ado::Recordset& rs, QString& unidadBase) const
{
    const Ubicacion* fila = nullptr;
    for (const QString& forma : formas) {
        const auto hallada = m_filas.constFind(articles::ClaveCodigo(forma));
        if (hallada == m_filas.cend() || !hallada->pedida)
            return false;
        if (hallada->lectura < 0)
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
    // The row is shown where it was read, not copied: a copy of each line's
    // row makes a load's article resolution about a quarter slower.
    auto mostrada = std::make_unique<ado::RecordsetData>(lectura.compartida, fila->fila);
    mostrada->writeSource = porFormasDeCodigo;
    mostrada->sourceParts = formas;
    rs.attach(&db.gCnn(), QString(), mostrada.release());
    // The field's value as text, Null as a null text.
    unidadBase = lectura.filas.rows.string(fila->fila, lectura.udBase);
    return true;
}

} // namespace lookups
