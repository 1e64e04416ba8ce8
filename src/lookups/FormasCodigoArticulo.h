#pragma once

#include "platform/vb/Currency.h"
#include "platform/vb/StepRunner.h"

#include <QString>

#include <vector>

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
class FormasCodigoArticulo {
public:
    // The divisor of the scale values: 1, 10, 100, 1000 or 10000 for 0 to 4
    // decimals; 0 (no divisor) for any other count, so that a value that
    // needs it fails with a division by zero.
    void CalculaDivisor();

    // The reading steps, in their order, for the caller's step runner. They
    // take the extra parts off `CodArticulo` and write what they read into
    // the other arguments; the arguments must outlive the steps.
    std::vector<vb::Step> Lectura(QString& CodArticulo, double& CantidadLeida, vb::Currency& ImporteLeido,
                                  QString& LoteLeido);

    // After the search: with the quantity mask of the scale and a base unit
    // other than the weight unit, the quantity is just the sign.
    void AplicaUnidadPeso(const QString& UnidadBase, double& CantidadLeida) const;

private:
    void LeePrefijoCantidad(QString& CodArticulo, double& CantidadLeida) const;
    void LeePrefijoLote(QString& CodArticulo, QString& LoteLeido) const;
    void LeeCodigoBalanza(QString& CodArticulo);
    bool TomaCodigo() const;
    QString Tramo(int desde, int hasta) const;
    double ValorLeido() const;
    double Divide(double valor) const;

    int m_signo = 1;
    long m_divisor = 1;
    int m_inicio = 2;                       // position of the mask's first character
    QString m_texto;                        // the scale bar code without its sign
    const FilaMascara* m_fila = nullptr;    // the mask row of a scale bar code
    bool m_largoValido = false;             // the code has 12 or 13 characters
    bool m_esMaestroArticulos = false;
};

} // namespace lookups
