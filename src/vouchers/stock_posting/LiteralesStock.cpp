#include "vouchers/stock_posting/LiteralesStock.h"

#include "numbering/NumberingText.h"
#include "startup/Formatting.h"
#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/dravont2/Util.h"
#include "platform/vb/Strings.h"

namespace vouchers::stock {

QString Texto(const QString& valor)
{
    return startup::gDB().SQLValue(valor, QStringLiteral("'"));
}

QString Numero(const QString& valor)
{
    return Numero(Moneda(valor));
}

QString Numero(double valor)
{
    return Numero(vb::Currency::fromDouble(valor));
}

QString Numero(vb::Currency valor)
{
    return valor.toString();
}

QString Codigo4(const QString& valor)
{
    return startup::gUtil().FormateaCodigo(vb::Trim(valor), 4);
}

QString Codigo25(const QString& valor)
{
    return startup::gUtil().FormateaCodigo(vb::Trim(valor), 25);
}

QString Fecha(const QDate& dia)
{
    return QLatin1Char('\'') + dia.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00'");
}

std::optional<QDate> LeeFecha(const QString& fecha)
{
    if (vb::Trim(fecha).isEmpty())
        return std::nullopt;
    return numbering::FechaDe(vb::Trim(fecha));
}

vb::Currency Moneda(const QString& texto)
{
    return startup::gUtil().ValorMoneda(texto);
}

double Doble(const QString& texto)
{
    return startup::gUtil().ValorDoble(texto);
}

bool Verdad(const QString& texto, bool porDefecto)
{
    return startup::TextoABooleano(texto, porDefecto);
}

QString SinComillas(const QString& texto)
{
    return QString(texto).remove(QLatin1Char('\''));
}

bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool EnLista(const QString& tc, std::initializer_list<const char*> lista)
{
    for (const char* t : lista)
        if (Igual(tc, QLatin1String(t)))
            return true;
    return false;
}

QString Campo(const ado::Recordset& rs, const char* nombre)
{
    return startup::gUtil().ValorCampo(rs.value(QLatin1String(nombre))).toString();
}

} // namespace vouchers::stock
