/*
 * Turns a variant into the text a clerk reads or a statement takes. Numbers go through CStr, and
 * dates and times go through Format with a pattern built from the regional date order. Flags are
 * written according to the chosen form.
 */
#include "platform/vb/ValueText.h"

#include "platform/vb/Format.h"
#include "platform/vb/NumberText.h"

namespace vb {

namespace {

const QString kTimePattern = QStringLiteral("hh:nn:ss");

// "dd/mm/yyyy" in the regional order; Format puts in the regional separator.
QString shortDatePattern()
{
    QString pattern;
    for (const QChar part : formatSymbols().dateOrder) {
        if (!pattern.isEmpty())
            pattern += QLatin1Char('/');
        // Each letter of the order becomes its field: "dmy" gives "dd/mm/yyyy" and "mdy" gives
        // "mm/dd/yyyy". Any letter other than d and m becomes the year.
        pattern += part == QLatin1Char('d') ? QStringLiteral("dd")
                   : part == QLatin1Char('m') ? QStringLiteral("mm")
                                              : QStringLiteral("yyyy");
    }
    return pattern;
}

QString flagText(bool value, TextForm form)
{
    if (form == TextForm::Sql)
        return value ? QStringLiteral("1") : QStringLiteral("0");
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QString DateText(const QDateTime& value)
{
    const QString pattern = shortDatePattern();
    return Format(value, value.time() == QTime(0, 0) ? pattern : pattern + QLatin1Char(' ') + kTimePattern);
}

QString ValueText(const QVariant& value, TextForm form)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return CStr(value.toDouble());
    case QMetaType::QDate:
        return DateText(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime:
        return DateText(value.toDateTime());
    case QMetaType::QTime:
        // A time on its own is set on a fixed day because Format takes a date-time; the pattern
        // writes only the time.
        return Format(QDateTime(QDate(1899, 12, 30), value.toTime()), kTimePattern);
    case QMetaType::Bool:
        return flagText(value.toBool(), form);
    default:
        return value.toString();
    }
}

} // namespace vb
