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
        tilda(w().LvwCab, filaCon(6, QStringLiteral("MT")));
        tilda(w().LvwCab, filaCon(2, QStringLiteral("Lámpara d'oro")));
        w().TxtFields[3]->setText(QStringLiteral("ADM"));
        eligeProveedor(QStringLiteral("P1"));
    }
    QStringList lineasDe(const QString& id)
    {
        return consulta(cnn(), QStringLiteral("SELECT USUARIO, IDARTICULO, UNIMED FROM SOLICITUDCPRADET WHERE SCOT = '")
                                   + id + QStringLiteral("' AND ESTADO = 0 ORDER BY ID"));
    }
};

class Cargada : public Guardado {
protected:
    void carga(const QString& id, const QStringList& avisos = {})
    {
        for (int i = 1; i <= w().LvwPen->ListItems().Count(); ++i) {
            if (fila(w().LvwPen, i)->SubItems(2) == id) {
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
