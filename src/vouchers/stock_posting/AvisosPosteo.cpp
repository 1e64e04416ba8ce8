/*
 * Stands in as the program's prompter for one posting. The constructor installs it and records the
 * database's failed-read count, and the destructor restores the previous prompter, so instances
 * must be destroyed in reverse order of creation. Each box is decided from two flags and from
 * whether that count has moved since construction.
 */
#include "vouchers/stock_posting/AvisosPosteo.h"

#include "startup/GlobalModule.h"

#include "db/DB_Dll.h"
#include "platform/ado/Connection.h"

namespace vouchers::stock {

namespace {

bool esCajaDeError(int buttons)
{
    // Only the low four bits name the button set; icon and default-button bits are masked off.
    return (buttons & 0xF) == ui::style::vbAbortRetryIgnore;
}

bool esAviso(int buttons)
{
    return (buttons & 0xF) == ui::style::vbOKOnly;
}

bool transaccionPerdida()
{
    return startup::gDB().gCnn().TransactionLost();
}

} // namespace

AvisosPosteo::AvisosPosteo()
    : m_anterior(&ui::prompter()), m_lecturasFallidas(startup::gDB().LecturasFallidas())
{
    ui::setPrompter(this);
}

AvisosPosteo::~AvisosPosteo()
{
    ui::setPrompter(m_anterior);
}

bool AvisosPosteo::abandonado() const
{
    // Comparing counts makes any read that failed after construction leave the posting, whatever
    // box it showed.
    return m_abandonado || startup::gDB().LecturasFallidas() != m_lecturasFallidas;
}

bool AvisosPosteo::avisado() const
{
    return m_perdidaAvisada || startup::gDB().LecturasFallidas() != m_lecturasFallidas;
}

int AvisosPosteo::MsgBox(const QString& prompt, int buttons, const QString& title)
{
    // Once a failure has had its box, error and OK boxes are answered unseen; other button sets
    // still reach the operator.
    if (avisado() && esCajaDeError(buttons))
        return ui::answer::vbAbort;
    if (avisado() && esAviso(buttons))
        return ui::answer::vbOK;
    int respuesta = m_anterior->MsgBox(prompt, buttons, title);
    // Checked after showing, so the box reporting a lost transaction is itself shown and only
    // later ones are suppressed.
    m_perdidaAvisada = m_perdidaAvisada || transaccionPerdida();
    if (!esCajaDeError(buttons))
        return respuesta;
    if (transaccionPerdida()) {
        m_abandonado = true;
        // Some routines ask their box themselves: Retry would ask again for ever.
        if (respuesta == ui::answer::vbRetry)
            respuesta = ui::answer::vbAbort;
    }
    // Abort, or a Retry turned into Abort above, marks the posting as left.
    if (respuesta != ui::answer::vbRetry && respuesta != ui::answer::vbIgnore)
        m_abandonado = true;
    return respuesta;
}

std::optional<QString> AvisosPosteo::InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                                              bool masked)
{
    // Input boxes pass straight through and never mark the posting as left.
    return m_anterior->InputBox(prompt, title, defaultText, masked);
}

} // namespace vouchers::stock
