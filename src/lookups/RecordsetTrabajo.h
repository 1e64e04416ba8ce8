#pragma once

#include "platform/ado/Recordset.h"
#include "platform/vb/VbError.h"

#include <QString>

#include <memory>

namespace lookups {

// The recordset a resolution works in: the caller's, or one of its own that
// is handed back to the caller at the end.
class RecordsetTrabajo {
public:
    RecordsetTrabajo(std::unique_ptr<ado::Recordset>& delLlamador, bool SoloLectura);

    // Opens the statement through the main database object (which closes the
    // recordset first) and answers whether it returned a row. A read that
    // failed (its box shown) raises numbering::LecturaFallida.
    bool Abre(QString sql);
    ado::Recordset& rs() { return *m_rs; }
    // Gives the caller the recordset it did not have.
    void Devuelve();

private:
    std::unique_ptr<ado::Recordset>& m_llamador;
    std::unique_ptr<ado::Recordset> m_propio;
    ado::Recordset* m_rs;
    bool m_soloLectura;
};

// The look-ups' error box (startup::AvisoError). A read that failed has had
// its own box: the look-up is left without another.
int AvisoBusqueda(const vb::VbError& error);

// A text literal with its single quotes doubled.
QString Literal(const QString& texto);

} // namespace lookups
