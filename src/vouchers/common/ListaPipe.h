#pragma once

#include <QString>
#include <QStringList>

// Lot, serial and position lists: "|" before the first item and after every
// item ("|A|B|"), the empty text for none. Items are compared without their
// surrounding blanks and without regard to case. A split array holds the
// items followed by one empty element, so its upper bound is the count.
// The list dialogs call these directly; the common voucher class forwards.
namespace vouchers::listas {

// The error box's routine names of the routines that report.
inline const QString RutinaBusca = QStringLiteral("Busca_Lotes_Series");
inline const QString RutinaPosiciones = QStringLiteral("DescomponePosicionCantidadLote");
// The lot and position dialog splits its earlier entries the same way under
// a name of its own.
inline const QString RutinaPosicionesDialogo = QStringLiteral("DescomponePosicionLote");

QStringList DescomponeSerieLote(const QString& Serie_Lote);
int Cantidad_Series_Lotes(const QString& Pipes);
// The item at 1-based `QuePosicion` with its inner blanks; empty when there
// is none.
QString ExtraeSerieLote(const QString& Serie_Lote, int QuePosicion);
// 1-based position of the first equal item, the count plus one when absent,
// 0 for a list without bars. An unclosed item reached is reported.
int Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote);
// The distinct items, each after one blank (" A B").
QString StrSerieLote(const QString& Serie_Lote);
// Entries of two parallel lists: the serials alone when there are any, else
// the lots; distinct non-blank ones unless `SinConsolidar`.
int Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes, bool SinConsolidar = false);
// The lot whose quantity is the first above zero. Both lists come back without
// their end marks. A lot list too short for that quantity raises error 9.
QString ExtraeSerieLoteConValor(QString& Serie, QString& Lote);
// Every item followed by character 255 before its closing bar. Only a leading
// "|" is taken for the opening bar.
QString InsertaCHR255(const QString& iPipe);
// Position items ("P1*2") split into positions and quantities, and the lots.
// An unclosed list or an item without "*" is reported; the arrays keep what
// was stored. `rutina` names the routine in the error box.
void DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                    QStringList& ArrPosiciones, QStringList& ArrCantidades,
                                    QStringList& ArrLote, const QString& rutina = RutinaPosiciones);

} // namespace vouchers::listas
