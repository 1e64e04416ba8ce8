#pragma once

class QWidget;

namespace purchase_requests {

// A caption shows whole: the control is widened to its text where the
// designed width is too narrow for the font in use.
void anchoParaTexto(QWidget* w);

} // namespace purchase_requests
