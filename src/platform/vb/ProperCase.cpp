/*
 * Lowers the whole text first, then raises a letter only at a word start, so "1st" keeps its "s"
 * small.
 */
#include "platform/vb/ProperCase.h"

namespace vb {

QString ProperCase(const QString& text)
{
    QString result = text.toLower();
    bool start = true;
    for (QChar& c : result) {
        if (start && c.isLetter())
            c = c.toUpper();
        start = !c.isLetterOrNumber() && c != QLatin1Char('\'');
    }
    return result;
}

} // namespace vb
