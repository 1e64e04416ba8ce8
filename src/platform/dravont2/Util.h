#pragma once

#include "platform/vb/Currency.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace ado {
class Field;
}
namespace vb {
class VbError;
}

namespace dravont2 {

// The suite library's general helpers. Number readings follow the regional
// settings in force (win::regional()).
class Util {
public:
    // The value, never Null: Null gives the empty text.
    QVariant ValorCampo(const QVariant& valor) const;
    QVariant ValorCampo(const ado::Field& campo) const;

    // An amount in the regional format ("1.234,50" in a Spanish profile):
    // blanks and group separators are skipped, the number at the start is read
    // (0 when there is none) and kept with four decimals, halves to even.
    vb::Currency ValorMoneda(const QVariant& texto) const;
    // The same reading, as a double and as a 32-bit whole number (halves to even).
    double ValorDoble(const QVariant& texto) const;
    qint32 ValorEntero(const QVariant& texto) const;

    // A code made only of digits (blanks around it ignored) right-aligned in
    // `ancho` with leading blanks; any other text (article codes, finished
    // literals such as '0001', NULL) unchanged. A code is never cut.
    QString FormateaCodigo(const QString& codigo, int ancho = 4) const;

    QString QuitaCaracteres(const QString& texto, const QString& c1, const QString& c2 = {},
                            const QString& c3 = {}) const;
    // Every occurrence replaced, letter case as it stands.
    QString Reemplaza(const QString& texto, const QString& busca, const QString& pone) const;
    // Every occurrence replaced, letter case ignored.
    QString ReemplazaTexto(const QString& texto, const QString& busca, const QString& pone) const;
    QString LimitaLargo(const QString& texto, int largo) const;
    int CuentaPalabras(const QString& texto) const;
    QString CarpetaConBarra(const QString& carpeta) const;

    // Stored form of a user name or password: Base64 of the UTF-8 text.
    QString Codifica(const QString& texto) const;
    // The text back; an empty text for anything that is not such a form.
    QString Decodifica(const QString& codificado) const;

    // True when the value's text equals one of the texts, letter case ignored.
    bool EstaEnLista(const QVariant& valor, const QStringList& lista) const;
    // True when the value holds a number, not a text.
    bool EsNumero(const QVariant& valor) const;
    // The value as text without surrounding blanks (Null gives "").
    QString ATexto(const QVariant& valor) const;
    // The text with leading blanks up to `ancho` characters; never cut.
    QString AlineaDerecha(const QString& texto, int ancho) const;
    // The text without its filling blanks at both ends.
    QString Recorta(const QString& texto) const;

    // ---- windows (UtilVentanas.cpp) ------------------------------------------
    // The library's error box: "Ha ocurrido el Siguiente Error (n) text" with
    // Abort, Retry and Ignore under the error's source and the routine name.
    // Asked through ErrorBoxGate.h; answers 3 abort, 4 retry, 5 go on.
    int MuestraError(const vb::VbError& error, const QVariant& nada = {}, const QString& rutina = {}) const;
    // Called once as a window loads: a window of its own is centred on its
    // screen and gets the application's icon. The second argument is kept
    // for the suite's callers.
    void PreparaFormulario(QWidget* ventana, int modo = 0) const;
    // A calendar to choose a date, starting at the date in `fecha`
    // (dd/mm/yyyy; today when it holds none). `fecha` receives the chosen
    // date as dd/mm/yyyy, or an empty text when the user cancels.
    void PideFecha(QString& fecha) const;
};

} // namespace dravont2
