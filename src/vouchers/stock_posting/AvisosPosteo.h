#pragma once

#include "platform/ui/Prompter.h"

namespace vouchers::stock {

// The boxes of one posting pass through this while it lives (it stands in
// for the program's prompter and hands every box on to it). The routines the
// posting calls handle their own errors and hand back what they have; this
// is how the posting hears that the operator left one of them:
//  - an error box (Abort, Retry, Ignore) answered Abort leaves the posting;
//  - once the link has lost the transaction nothing can succeed: any error
//    box leaves it, whatever the answer (the database object answers Retry
//    and Ignore as Abort then);
//  - a read of the database object that failed leaves it, whatever the
//    answer: what such a read left is never an answer.
// One failure, one box: once the transaction is lost or a read has failed,
// the box that said so is the only one. What the calling routines would
// show about it next (the closed recordset, the same lost link, a value
// missing because of it) is not shown: an error box is answered Abort, an
// OK box OK. Questions are still asked.
class AvisosPosteo : public ui::Prompter {
public:
    AvisosPosteo();
    ~AvisosPosteo() override;
    AvisosPosteo(const AvisosPosteo&) = delete;
    AvisosPosteo& operator=(const AvisosPosteo&) = delete;

    int MsgBox(const QString& prompt, int buttons = ui::style::vbOKOnly, const QString& title = {}) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                                     bool masked = false) override;

    // True once a box has left the posting, or a read has failed.
    bool abandonado() const;

private:
    // The failure has had its box.
    bool avisado() const;

    ui::Prompter* m_anterior;
    const long m_lecturasFallidas;
    bool m_abandonado = false;
    bool m_perdidaAvisada = false;
};

} // namespace vouchers::stock
