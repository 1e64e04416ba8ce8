#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace startup {

// Truth words, compared upper-cased and untrimmed: with the default true only
// a false word gives false; with the default false only a true word gives true.
bool TextoABooleano(const QString& Texto, bool PorDefecto);

// Date and time patterns of the texts the program stores.
QString FmtFechaHora();   // "dd/mm/yy hh:mm"
QString FmtFecha();       // "dd/mm/yy"
QString FmtHora();        // "hh:mm"

// An amount text in the regional format, rounded to `Decimales` (halves to
// even): -1 the configured count (gCantidadDecimales), 0 the regional currency
// decimals, -2 none, -3 the text unchanged.
QString FmtMoneda(const QString& Texto, int Decimales, bool SeparadorMiles);

// Minutes of an hour text ("1:30" -> 90), or of separate hours and minutes
// texts when `Hora` is blank.
double HoraAMinutos(const QString& Hora, const QString& Horas, const QString& Minutos,
                    bool SoloDosPuntos);
// "01:30" for 90 (hours and rest handed back), or decimal hours "1.50" when
// the hour separator setting is ".".
QString MinutosAHora(const QVariant& Minutos, long& Horas, long& Resto, bool SoloDosPuntos);

// Index in gTotalesControl of the key, or -1.
long IndiceTotalControl(const QString& Clave);

// The value's text without the characters 0, 255 and 10, trimmed.
QString LimpiaTexto(const QVariant& Valor);

// True when the file (double quotes removed from the path) opens for reading.
bool ExisteArchivo(const QString& Archivo);

// First index from `Desde` whose element equals `Buscado` (case ignored), or -1.
short BuscaEnArreglo(const QStringList& Arreglo, const QString& Buscado, short Desde);

} // namespace startup
