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
    // Balance of the article in the deposit for one lot; an empty lot asks for
    // the stock without a lot. Errors are reported as "ObtieneStock".
    double ObtieneStockLOTE(const QString& IdArticulo, const QString& IdDeposito, const QString& NroLote);

private:
    double PIVA = 0;
    double PIVARec = 0;
    bool AsientosXStock = false;
};

} // namespace vouchers
