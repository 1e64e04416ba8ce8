#pragma once

#include "platform/vb/Currency.h"

#include <QString>

namespace vouchers {

// The optional arguments of ActualizaStock, with their defaults. The caller
// keeps the object: what the posting changes (the prepared deposit, motive
// and origin, the automatic lot, the statements, the error flag) comes back
// in it.
struct ParametrosStock {
    QString IdDeposito;
    QString IdDepositoDestino;
    QString IdMotivoStock;
    QString TcOrigen;
    QString ComprobanteOrigen;
    bool EsTransferencia = false;
    QString Cuenta = QStringLiteral("PorDefault");
    bool GeneraSentenciaSQL = false;
    QString SqlTemp;
    bool HayError = false;
    QString IdTecnico = QStringLiteral("Null");
    QString LoteFijo;
    QString Aduana;
    QString LoteOrigen;
    short SignoRemota = 0;
    bool MuestraCartel = false;
    QString IdVendedor;
    float SecuenciaFija = 0;
    QString ArtMoneda = QStringLiteral("   1");
    vb::Currency ArtCotizacion = vb::Currency::fromScaled(vb::Currency::Scale);
};

} // namespace vouchers
