#pragma once

#include "platform/vb/Currency.h"

#include <QString>

namespace lookups {

struct FilaMascara;

// The scale bar-code mask (eleven letters or fewer: C code, T amount, P weight,
// Q quantity, 0 not read) and its number of decimals, "0" to "4". Nothing in
// this program gives them a value, so both stay empty.
extern QString gMascaraBalanza;
extern QString gDecimalesBalanza;

// The forms a typed article code may take besides the bare code: a quantity
// prefix ("3*ABC"), a lot prefix ("12A345", "A345") and the bar codes that
// weighing scales print. The resolution of an article runs its reading steps
// before the search and the weight-unit rule after it; one object serves one
// resolution.
class ArticulosLeidos;

class FormasCodigoArticulo {
public:
    // The caller's arguments that the reading steps read and write; they
    // must outlive the object.
    // `leidos`, when given, is the caller's read-ahead.
    FormasCodigoArticulo(QString& CodArticulo, double& CantidadLeida, vb::Currency& ImporteLeido,
                         QString& LoteLeido, const ArticulosLeidos* leidos = nullptr);

    // The divisor of the scale values: 1, 10, 100, 1000 or 10000 for 0 to 4
    // decimals; 0 (no divisor) for any other count, so that a value that
    // needs it fails with a division by zero.
    void CalculaDivisor();

    // The reading steps, run one by one in this order, each as a step of the
    // caller's step runner. They take the extra parts off the code and write
    // what they read into the other arguments.
    void LeePrograma();
    void LeePrefijoCantidad();
    void LeePrefijoLote();
    void LeeCodigoBalanza();
    void TomaCodigoBalanza();
    void LeeCantidad();
    void LeeImporte();

    // After the search: with the quantity mask of the scale and a base unit
    // other than the weight unit, the quantity is just the sign.
    void AplicaUnidadPeso(const QString& UnidadBase);

private:
    bool TomaCodigo() const;
    QString Tramo(int desde, int hasta) const;
    double ValorLeido() const;
    double Divide(double valor) const;

    QString& m_cod;
    double& m_cantidad;
    vb::Currency& m_importe;
    QString& m_lote;
    const ArticulosLeidos* m_leidos;
    int m_signo = 1;
    long m_divisor = 1;
    int m_inicio = 2;                       // position of the mask's first character
    QString m_texto;                        // the scale bar code without its sign
    const FilaMascara* m_fila = nullptr;    // the mask row of a scale bar code
    bool m_largoValido = false;             // the code has 12 or 13 characters
    bool m_esMaestroArticulos = false;
};

} // namespace lookups
