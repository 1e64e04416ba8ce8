/*
 * Fills a list view from a query. camposDe resolves, once, the recordset fields of each column
 * that declares any. Each record then becomes one appended row: a column's fields are turned into
 * list text, joined and passed through the column's forma. Rows are added to whatever the list
 * already holds.
 */
#include "purchase_requests/CargaFilas.h"

#include "purchase_requests/ColumnasListas.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/ListItem.h"
#include "platform/controls/ListView.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/ValueText.h"

#include <optional>
#include <vector>

namespace purchase_requests {

namespace {

// A column's fields, taken once before the rows are read.
struct CamposDeColumna {
    int columna;
    const ColumnaLista* declarada;
    std::vector<ado::Field> campos;
};

// Columns with no fields are skipped, but each kept entry remembers its original index, so its
// text still lands in the right sub-item.
std::vector<CamposDeColumna> camposDe(const ColumnasLista& columnas, ado::Recordset& rs)
{
    std::vector<CamposDeColumna> tomados;
    for (int c = 0; c < static_cast<int>(columnas.columnas().size()); ++c) {
        const ColumnaLista& declarada = columnas.columnas()[c];
        if (declarada.campos.isEmpty())
            continue;
        CamposDeColumna tomado{c, &declarada, {}};
        for (const QString& campo : declarada.campos)
            tomado.campos.push_back(rs.fields().Item(campo));
        tomados.push_back(std::move(tomado));
    }
    return tomados;
}

QString textoDe(const ado::Field& campo)
{
    return vb::ValueText(startup::gUtil().ValorCampo(campo), vb::TextForm::List);
}

QString textoDeColumna(const CamposDeColumna& columna)
{
    // camposDe keeps only columns with fields, so front() always exists. Two fields with texts X
    // and Y give "X   Y" before forma is applied.
    QString texto = textoDe(columna.campos.front());
    for (std::size_t i = 1; i < columna.campos.size(); ++i)
        texto += QStringLiteral("   ") + textoDe(columna.campos[i]);
    return columna.declarada->forma ? columna.declarada->forma(texto) : texto;
}

} // namespace

bool CargaFilas(controls::ListView* lista, const ColumnasLista& columnas, QString sentencia,
                const QVariantList& valores, const QString& campoEtiqueta)
{
    db::DB_Dll& db = startup::gDB();
    ado::Recordset rs;
    // The query is opened forward-only and read-only, with valores bound to its parameters; a
    // failed read adds no row.
    if (db.AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                          ado::adCmdUnspecified, true, valores)
        == db::Lectura::Fallida)
        return false;
    const std::vector<CamposDeColumna> tomados = camposDe(columnas, rs);
    const std::optional<ado::Field> etiqueta =
        campoEtiqueta.isEmpty() ? std::nullopt : std::optional(rs.fields().Item(campoEtiqueta));
    // An empty result adds no rows but still returns true after the recordset is closed.
    for (; !rs.Eof(); rs.MoveNext()) {
        controls::ListItem* fila = lista->ListItems().Add();
        for (const CamposDeColumna& columna : tomados)
            fila->setSubItems(columna.columna, textoDeColumna(columna));
        if (etiqueta)
            fila->setTag(textoDe(*etiqueta));
    }
    db.CierraRecordset(rs);
    return true;
}

} // namespace purchase_requests
