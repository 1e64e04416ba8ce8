#pragma once

#include "ui_shared/Lbf_CtrlDisplay.h"

#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

namespace ui_shared {

// The progress sign a long operation shows while it works: a title, three
// lines the operation rewrites, an animation and, when allowed, a cancel
// button whose use the operation reads back on each update.
class Dll_Display {
public:
    Dll_Display() = default;
    ~Dll_Display();
    Dll_Display(const Dll_Display&) = delete;
    Dll_Display& operator=(const Dll_Display&) = delete;

    // Titles and shows the sign without waiting; the cancel button shows only
    // when `PermiteCancelar` is not 0.
    void CartelInicio(const QString& Titulo, short PermiteCancelar);
    // Rewrites the lines given (a line left out keeps its text), repaints,
    // reports in `Cancelado` whether the user has pressed cancel, then lets
    // pending window events run: a click made meanwhile counts from the
    // next call on.
    void CartelMostrar(bool& Cancelado, const std::optional<QVariant>& L1 = std::nullopt,
                       const std::optional<QVariant>& l2 = std::nullopt,
                       const std::optional<QVariant>& l3 = std::nullopt);
    // Hides and unloads the window; the next use starts with a new one.
    void CartelCerrar();
    // Keeps the sign above every window that is not itself topmost.
    void setSiempre_Visible(bool valor);

    // The loaded window, or nullptr when there is none.
    Lbf_CtrlDisplay* ventana() const { return m_ventana; }

private:
    Lbf_CtrlDisplay& Ventana();
    static QString TextoDeVariant(const QVariant& valor);

    QPointer<Lbf_CtrlDisplay> m_ventana;
};

} // namespace ui_shared
