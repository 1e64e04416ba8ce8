/*
 * Stores the port's event code, then raises OnComm so handlers can read it.
 */
#include "ui_shared/PuertoSerie.h"

namespace ui_shared {

PuertoSerie::PuertoSerie(QObject* parent) : QObject(parent) {}

void PuertoSerie::Notifica(int evento)
{
    m_commEvent = evento;
    emit OnComm();
}

} // namespace ui_shared
