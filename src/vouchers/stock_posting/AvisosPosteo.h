#pragma once

#include "platform/ui/Prompter.h"

namespace vouchers::stock {

// The boxes of one posting pass through this while it lives (it stands in
// for the program's prompter and hands every box on to it). The routines the
// posting calls handle their own errors and hand back what they have; this
// is how the posting hears that the operator left one of them:
//  - an error box (Abort, Retry, Ignore) answered Abort leaves the posting;
//  - once the link has lost the transaction nothing can succeed: any error
//    box leaves it, whatever the answer, and an error box answered Retry is
//    answered Abort instead, so no routine asks again for ever.
class AvisosPosteo : public ui::Prompter {
public:
    AvisosPosteo();
    ~AvisosPosteo() override;
    AvisosPosteo(const AvisosPosteo&) = delete;
    AvisosPosteo& operator=(const AvisosPosteo&) = delete;

    int MsgBox(const QString& prompt, int buttons = ui::style::vbOKOnly, const QString& title = {}) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                                     bool masked = false) override;

    // True once a box has left the posting.
    bool abandonado() const { return m_abandonado; }

private:
    ui::Prompter* m_anterior;
    bool m_abandonado = false;
};

} // namespace vouchers::stock
