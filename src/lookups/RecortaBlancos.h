#pragma once

namespace lookups {

// Blanks only, as the classic Trim, without copying the text; over UTF-8
// too (a blank is never part of a longer character).
template <typename Vista>
Vista recortaBlancos(Vista t)
{
    while (!t.isEmpty() && t.front() == u' ')
        t = t.sliced(1);
    while (!t.isEmpty() && t.back() == u' ')
        t.chop(1);
    return t;
}

} // namespace lookups
