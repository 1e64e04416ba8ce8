#include "vouchers/stock_posting/LecturaArticulos.h"

#include "vouchers/stock_posting/LiteralesStock.h"

#include "numbering/NumberingText.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/TextKey.h"

#include <QSet>

#include <QStringList>

#include <algorithm>

namespace vouchers::stock {

namespace {

// Articles per look-up: far below the limits of every server's statement.
constexpr size_t kArticulosPorConsulta = 500;

} // namespace

void LeeArticulos(const std::vector<QString>& todos, const QString& columnas,
                  const std::function<void(const ado::Recordset&)>& fila)
{
    // A grid names an article on many rows: each is asked for once.
    std::vector<QString> codigos;
    QSet<vb::TextKey> vistos;
    for (const QString& codigo : todos)
        if (!vistos.contains(codigo)) {
            vistos.insert(codigo);
            codigos.push_back(codigo);
        }
    for (size_t desde = 0; desde < codigos.size(); desde += kArticulosPorConsulta) {
        QStringList literales;
        for (size_t i = desde; i < std::min(codigos.size(), desde + kArticulosPorConsulta); ++i)
            literales << Texto(codigos[i]);
        ado::Recordset rs;
        numbering::AbreLectura(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM V_MA_ARTICULOS WHERE IDARTICULO IN (")
                                   + literales.join(QLatin1Char(',')) + QLatin1Char(')'),
                               rs);
        for (; !rs.Eof(); rs.MoveNext())
            fila(rs);
        startup::gDB().CierraRecordset(rs);
    }
}

} // namespace vouchers::stock
