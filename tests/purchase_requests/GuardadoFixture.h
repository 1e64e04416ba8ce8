#pragma once

// The quote window ready to save: helpers shared by the save's tests.
#include "Ventana.h"

#include "platform/ado/Connection.h"
#include "platform/controls/ListView.h"

namespace cotizacion_test {

using namespace ui::answer;

// The number the header proposes on the small office.
inline const QString kId = QStringLiteral("000100000007X");

class Guardado : public VentanaCotizacion {
protected:
    ado::Connection& cnn() { return db.gestion(); }
    QStringList q(const char* sql) { return consulta(cnn(), QString::fromUtf8(sql)); }

    // Cable (three lines of MT) and the lamp, by articles, for provider P1.
    void preparaPorArticulos()
    {
        tilda(w().LvwCab, filaCon(kColUniMed, QStringLiteral("MT")));
        tilda(w().LvwCab, filaCon(kColDescripcion, QStringLiteral("Lámpara d'oro")));
        w().TxtFields[3]->setText(QStringLiteral("ADM"));
        eligeProveedor(QStringLiteral("P1"));
    }
    QStringList lineasDe(const QString& id)
    {
        return consulta(cnn(), QStringLiteral("SELECT USUARIO, IDARTICULO, UNIMED FROM SOLICITUDCPRADET WHERE SCOT = '")
                                   + id + QStringLiteral("' AND ESTADO = 0 ORDER BY ID"));
    }
};

// What another station can make of a pending quote, and how the window names it.
struct CambioDeOtroPuesto {
    const char* cambio;
    const char* motivo;
};
inline constexpr CambioDeOtroPuesto kCambiosDeOtroPuesto[] = {
    {"ANULADA = 1", "fue anulada en otro puesto"},
    {"FINALIZADO = 1", "fue finalizada en otro puesto"},
};

class Cargada : public Guardado {
protected:
    // Another station changes the stored quote (a null change puts it back pending).
    void otroPuestoCambia(const QString& id, const char* cambio)
    {
        cnn().Execute(QStringLiteral("UPDATE C_MV_CPTE SET ")
                          + (cambio ? QString::fromLatin1(cambio) : QStringLiteral("ANULADA = 0, FINALIZADO = 0"))
                          + QStringLiteral(" WHERE IDCOMPROBANTE = ?"),
                      QVariantList{id});
    }

    void carga(const QString& id, const QStringList& avisos = {})
    {
        for (int i = 1; i <= w().LvwPen->ListItems().Count(); ++i) {
            if (w().celda(fila(w().LvwPen, i), kColNroCotizacion) == id) {
                prompts.expect(QStringLiteral("como la solicitud activa."), vbYes);
                for (const QString& aviso : avisos)
                    prompts.expect(aviso, vbOK);
                tilda(w().LvwPen, i);
                return;
            }
        }
        ADD_FAILURE() << "no pending quote " << id.toStdString();
    }
};

} // namespace cotizacion_test
