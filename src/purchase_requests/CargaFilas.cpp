#include "purchase_requests/CargaFilas.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/controls/ListView.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/ValueText.h"

namespace purchase_requests {

void SubItemsEnOrden(controls::ListItem* fila, QStringList& textos)
{
    for (int i = 0; i < textos.size(); ++i)
        fila->setSubItems(i + 1, textos.at(i));
}

bool CargaFilas(controls::ListView* lista, QString sentencia, const QVariantList& valores,
                const std::vector<const char*>& campos, const LlenaFila& llena)
{
    db::DB_Dll& db = startup::gDB();
    dravont2::Util& util = startup::gUtil();
    ado::Recordset rs;
    if (db.AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                          ado::adCmdUnspecified, true, valores)
        == db::Lectura::Fallida)
        return false;
    std::vector<ado::Field> columnas;
    columnas.reserve(campos.size());
    for (const char* campo : campos)
        columnas.push_back(rs.fields().Item(QString::fromLatin1(campo)));
    QStringList textos;
    for (; !rs.Eof(); rs.MoveNext()) {
        textos.clear();
        for (const ado::Field& columna : columnas)
            textos << vb::ValueText(util.ValorCampo(columna), vb::TextForm::List);
        llena(lista->ListItems().Add(), textos);
    }
    db.CierraRecordset(rs);
    return true;
}

} // namespace purchase_requests
