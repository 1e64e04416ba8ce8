/*
 * Widens the widget to its size hint when the hint is wider; it never narrows the widget and keeps
 * its height.
 */
#include "purchase_requests/AnchoParaTexto.h"

#include <QWidget>

#include <algorithm>

namespace purchase_requests {

void anchoParaTexto(QWidget* w)
{
    w->resize(std::max(w->width(), w->sizeHint().width()), w->height());
}

} // namespace purchase_requests
