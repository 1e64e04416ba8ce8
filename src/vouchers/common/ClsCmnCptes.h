#pragma once

#include <QString>

namespace vouchers {

// The suite's common voucher class: the services every voucher window shares.
// Each window holds an instance of its own, created on first use; creation
// reads the voucher settings once, so a setting changed later reaches only
// instances created afterwards.
class ClsCmnCptes {
public:
    ClsCmnCptes();

    // ---- public variables (the holder may read and write them) -------------
    // Sign of a debit note ("ND") in the VAT book: True -1, False 1.
    bool DebitoProveedor = false;
    // Length article descriptions are cut to when stock is posted.
    short gLenDesc = 100;
    // Kept by the loading of a stored voucher.
    QString NPP_Cliente;
    QString NPP_IDCpte;
    // Electronic vouchers have no line limit.
    bool esElectronica = false;
    bool esCreditoElectronica = false;

    // ---- settings read at creation -----------------------------------------
    // VAT rate of a line whose own rate is 0 (setting "PIVA").
    double piva() const { return PIVA; }
    // Setting "PIVARec".
    double pivaRec() const { return PIVARec; }
    // Stock movements produce accounting entries (setting "AsientosXStock").
    bool asientosXStock() const { return AsientosXStock; }

    // ---- voucher action log -------------------------------------------------
    // One row of V_MV_CPTEACCIONES for an action on a voucher: "A" creation,
    // "M" modification, "B" removal. With GeneraSentencia the insert is only
    // handed back in SentenciaSQL (for a caller's script); otherwise it runs
    // at once on the shared connection, inside the caller's open transaction.
    // Failures are passed over silently: the log never stops a save.
    void ActualizaBuchon(const QString& TC, const QString& SucNroLetra, const QString& IdComplemento,
                         bool lEsAlta, bool lEsModificacion, bool GeneraSentencia = true,
                         QString* SentenciaSQL = nullptr, const QString& NroAsiento = {});

    // ---- stock balances ------------------------------------------------------
    // "Ignorar" as a filter leaves the field unfiltered (letter case ignored).
    static inline const QString Ignorar = QStringLiteral("Ignorar");

    // Balance of an article. With lot and serial both "Ignorar" it is the
    // balance by unit of measure, and a deposit or unit left "Ignorar" is
    // resolved into the caller's variable (setting "DepositoDefault", the
    // article's own unit). Otherwise it is the sum of the lot and serial
    // balances that match every given filter. Errors are reported.
    double ObtieneStock(const QString& IdArticulo, QString& IdDeposito, const QString& NroLote,
                        const QString& NroSerie, const QString& IdPosicion, QString& IdUnidad);
    // Every filter "Ignorar".
    double ObtieneStock(const QString& IdArticulo);
    // Balance of the article in the deposit for one lot; an empty lot asks for
    // the stock without a lot. Errors are reported as "ObtieneStock".
    double ObtieneStockLOTE(const QString& IdArticulo, const QString& IdDeposito, const QString& NroLote);
    // Balance of the article in the deposit in its base unit and, when a unit
    // is asked for, converted into it (0 otherwise).
    void ObtieneStockxEquiv(const QString& IdDeposito, const QString& IdArticulo, const QString& UdBase,
                            const QString& udEquivBuscada, double& StockUdBase, double& StockEquiv);

private:
    double PIVA = 0;
    double PIVARec = 0;
    bool AsientosXStock = false;
};

} // namespace vouchers
