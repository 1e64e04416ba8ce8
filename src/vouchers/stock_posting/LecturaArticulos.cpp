#include "vouchers/stock_posting/LecturaArticulos.h"
#include "vouchers/stock_posting/LecturaPosteo.h"

#include "articles/LecturaPrevia.h"
#include "numbering/NumberingText.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"

#include <QStringList>

namespace vouchers::stock {

void LeeArticulos(const std::vector<QString>& codigos, const QString& columnas,
                  const std::function<void(const ado::Recordset&)>& fila)
{
    // A grid names an article on many rows: each is asked for once, a few
    // hundred to a statement.
    for (const QString& lista : articles::ListasEnLiteral(QStringList(codigos.begin(), codigos.end()))) {
        ado::Recordset rs;
        AbreLecturaPosteo(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM V_MA_ARTICULOS WHERE IDARTICULO IN (")
                              + lista + QLatin1Char(')'),
                          rs);
        for (; !rs.Eof(); rs.MoveNext())
            fila(rs);
        startup::gDB().CierraRecordset(rs);
    }
}

} // namespace vouchers::stock
