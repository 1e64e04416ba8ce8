#include "platform/vb/Collation.h"

#include <QCollator>
#include <QLocale>

namespace vb {

namespace {

QStringView withoutTrailingBlanks(QStringView text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    return text.first(n);
}

QCollator spanishCollator()
{
    QCollator collator(QLocale(QLocale::Spanish, QLocale::Spain));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

int CompareSpanish(QStringView a, QStringView b)
{
    // A collator sets itself up on its first use: one for each thread, so
    // connections on different threads never share that step.
    thread_local const QCollator collator = spanishCollator();
    return collator.compare(withoutTrailingBlanks(a), withoutTrailingBlanks(b));
}

} // namespace vb
