// Searching: the first row that starts with a search box's text, and F5's
// narrowed statement.
#include "lookups/Lib_FrmCons3.h"

#include "lookups/ClausulasSentencia.h"
#include "startup/GlobalModule.h"
#include "db/Literal.h"
#include "platform/controls/RowListView.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"

#include <QComboBox>

namespace lookups {

QString Lib_FrmCons3::TextoCelda(int fila, int columna) const
{
    // Rows and columns are counted from 1 here and shifted to the model's 0-based cells.
    return ListView1->rows().cell(fila - 1, columna - 1);
}

// Returns the 1-based number of the first row whose trimmed cell in column Clave begins with the
// trimmed text, ignoring case, or 0 when none does. Clave is taken as a 0-based column, with
// negatives as 0; an empty text matches the first row.
long Lib_FrmCons3::Busqueda(long Clave, const QString& QueValor)
{
    const QStringView buscado = vb::TrimView(QueValor);
    const controls::RowListModel& filas = ListView1->rows();
    const int columna = Clave <= 0 ? 0 : static_cast<int>(Clave);
    for (int r = 0; r < filas.rows(); ++r)
        if (vb::TrimView(filas.cellView(r, columna)).startsWith(buscado, Qt::CaseInsensitive))
            return r + 1;
    return 0;
}

// Returns the 1-based index of the first trimmed header equal to the trimmed name, ignoring case.
// The 0 returned when none matches is what callers test for.
int Lib_FrmCons3::IndiceColumna(const QString& Columna)
{
    const QString buscada = vb::Trim(Columna);
    const controls::RowListModel& filas = ListView1->rows();
    for (int c = 0; c < filas.columns(); ++c)
        if (vb::SameText(vb::Trim(filas.caption(c)), buscada))
            return c + 1;
    return 0;
}

void Lib_FrmCons3::CmbSearch_Change(int Index)
{
    // A box's index is also the column it searches.
    const long fila = Busqueda(Index, vb::Trim(CmbSearch[Index]->currentText()));
    if (fila != 0)
        ListView1->setSelectedRow(static_cast<int>(fila) - 1);
}

void Lib_FrmCons3::CmbSearch_GotFocus(int Index)
{
    m_indiceBusqueda = Index;
}

void Lib_FrmCons3::NuevaBusqueda(int Index)
{
    QComboBox* caja = CmbSearch[Index];
    const QString prefijo = PrefijoArticulos(sql);
    QString literal;
    // With LIKE searching, spaces become wildcards, so "red wine" becomes "%red%wine%". Otherwise
    // "*" becomes "%" and only a trailing "%" is added, so "ab*c" becomes "ab%c%".
    if (CfgUsaConsultaLIKE) {
        literal = QLatin1Char('%') + startup::gUtil().Reemplaza(caja->currentText(), QStringLiteral(" "),
                                                                QStringLiteral("%"))
            + QLatin1Char('%');
    } else {
        caja->setEditText(startup::gUtil().Reemplaza(caja->currentText(), QStringLiteral("*"), QStringLiteral("%")));
        literal = caja->currentText() + QLatin1Char('%');
    }
    const QString condicion = prefijo + caja->property(kDataField).toString() + QStringLiteral(" like ")
        + db::Literal(literal);
    // The condition is added to sql itself, so repeated F5 searches narrow further; CmdNueva_Click
    // goes back to m_sqlInicial.
    sql = AgregaCondicion(sql, condicion);
    caja->setEditText(QString());
    m_sqlActual = sql;
    CargaSentencia();
}

} // namespace lookups
