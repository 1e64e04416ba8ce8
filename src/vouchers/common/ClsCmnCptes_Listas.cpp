/*
 * Forwards the ClsCmnCptes serial/lot list members one to one to the free functions in listas, so
 * class callers and direct callers share one implementation of the bar-separated list handling.
 * Members that return through a parameter take the result by assignment.
 */
#include "vouchers/common/ClsCmnCptes.h"

#include "vouchers/common/ListaPipe.h"

namespace vouchers {

QString ClsCmnCptes::StrSerieLote(const QString& Serie_Lote)
{
    return listas::StrSerieLote(Serie_Lote);
}

void ClsCmnCptes::DescomponeSerieLote(const QString& Serie_Lote, QStringList& arreglo)
{
    // The whole array is replaced, not appended to.
    arreglo = listas::DescomponeSerieLote(Serie_Lote);
}

void ClsCmnCptes::DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                                 QStringList& ArrPosiciones, QStringList& ArrCantidades,
                                                 QStringList& ArrLote)
{
    listas::DescomponePosicionCantidadLote(Posicion_Lote, PIPELotes, ArrPosiciones, ArrCantidades, ArrLote);
}

int ClsCmnCptes::Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes, bool SinConsolidar)
{
    return listas::Cuenta_Series_Lotes(PipeSeries, PIPELotes, SinConsolidar);
}

QString ClsCmnCptes::ExtraeSerieLoteConValor(QString& Serie, QString& Lote)
{
    // Serie and Lote go by non-const reference, so listas may change them.
    return listas::ExtraeSerieLoteConValor(Serie, Lote);
}

QString ClsCmnCptes::ExtraeSerieLote(const QString& Serie_Lote, int QuePosicion)
{
    return listas::ExtraeSerieLote(Serie_Lote, QuePosicion);
}

int ClsCmnCptes::Cantidad_Series_Lotes(const QString& Pipes)
{
    return listas::Cantidad_Series_Lotes(Pipes);
}

QString ClsCmnCptes::InsertaCHR255(const QString& iPipe)
{
    return listas::InsertaCHR255(iPipe);
}

int ClsCmnCptes::Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote)
{
    return listas::Busca_Lotes_Series(PipeSeriesLotes, QueSerieLote);
}

} // namespace vouchers
