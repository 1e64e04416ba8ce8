/*
 * Parses, counts, searches and rewrites bar-delimited lot, serial and position lists. Most
 * routines first pass the text through prepared, which trims it and drops one leading bar. They
 * then walk it with scan, which hands each closed item to a callback and reports whether an
 * unclosed tail was reached. Split results end with one empty element, so a split's size minus one
 * is its item count. Busca_Lotes_Series and DescomponePosicionCantidadLote run their work as
 * vb::StepRunner steps and throw vb::VbError for the runner to report under the given routine
 * name.
 */
#include "vouchers/common/ListaPipe.h"

#include "vouchers/common/FilasGrilla.h"

#include "numbering/NumberingText.h"
#include "startup/GlobalModule.h"

#include "platform/dravont2/Util.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QSet>

namespace vouchers::listas {

namespace {

constexpr QChar kBar = QLatin1Char('|');
constexpr QChar kChr255 = QChar(0xFF);

bool blank(QStringView text)
{
    return vb::TrimView(text).isEmpty();
}

// The whole list without its surrounding blanks and one leading bar.
QStringView prepared(const QString& list)
{
    // Example: "  |A|B| " gives "A|B|". Only one bar is dropped, so "||A|" keeps an empty first
    // item.
    QStringView view = vb::TrimView(list);
    return view.startsWith(kBar) ? view.sliced(1) : view;
}

// Hands every closed item to `take` (which answers false to stop) until the
// rest of the list is blank. Returns true when an unclosed item was reached.
template<typename Take>
bool scan(QStringView list, Take take)
{
    qsizetype from = 0;
    for (;;) {
        // Example: "A|B|" hands over "A" and "B", then stops on the blank rest and returns false.
        // "A|B" hands over only "A" and returns true, because "B" has no closing bar. An empty
        // list also returns true.
        const qsizetype bar = list.indexOf(kBar, from);
        if (bar < 0)
            return true;
        if (!take(list.sliced(from, bar - from)))
            return false;
        from = bar + 1;
        if (blank(list.sliced(from)))
            return false;
    }
}

bool sameItem(QStringView a, QStringView b)
{
    return vb::SameText(vb::TrimView(a), vb::TrimView(b));
}

// Items told apart by the program's one case rule (letters beyond the basic
// plane folded like the rest).
class Distintos {
public:
    explicit Distintos(qsizetype previstos) { m_vistos.reserve(previstos); }
    // True the first time an item is seen.
    bool nuevo(QStringView item)
    {
        // QSet::insert does not say whether the key was new, so comparing the size before and
        // after does.
        const qsizetype antes = m_vistos.size();
        m_vistos.insert(vb::CaseKey(item.toString()));
        return m_vistos.size() > antes;
    }

private:
    QSet<QString> m_vistos;
};

} // namespace

QStringList DescomponeSerieLote(const QString& Serie_Lote)
{
    QStringList arreglo;
    QString list = prepared(Serie_Lote).toString();
    // Without a bar the whole text is the one item: "A" gives ["A", ""], and a blank list gives
    // [""] alone.
    if (!list.contains(kBar)) {
        if (!list.isEmpty())
            arreglo.append(vb::TrimView(list).toString());
        arreglo.append(QString());
        return arreglo;
    }
    // An unclosed last item is closed here so that it is kept: "A|B" gives ["A", "B", ""]. The
    // list "||" reduces to "|" and gives ["", ""].
    if (list.size() > 1 && !list.endsWith(kBar))
        list += kBar;
    scan(list, [&](QStringView item) {
        arreglo.append(vb::TrimView(item).toString());
        return true;
    });
    arreglo.append(QString());
    return arreglo;
}

int Cantidad_Series_Lotes(const QString& Pipes)
{
    if (Pipes.isEmpty())
        return 0;
    // This drops the trailing empty element: "|A|B|" gives 2, and a text of blanks gives 0.
    return static_cast<int>(DescomponeSerieLote(Pipes).size()) - 1;
}

QString ExtraeSerieLote(const QString& Serie_Lote, int QuePosicion)
{
    QString list = prepared(Serie_Lote).toString();
    // A single unbarred item is closed so that scan hands it over. An unclosed last item of a
    // barred list is never returned.
    if (!list.isEmpty() && !list.contains(kBar))
        list += kBar;
    QString found;
    int number = 0;
    scan(list, [&](QStringView item) {
        // Positions count from 1, so zero or a negative position matches nothing and gives the
        // empty text.
        if (++number != QuePosicion)
            return true;
        found = item.toString();
        return false;
    });
    return found;
}

int Busca_Lotes_Series(const QString& PipeSeriesLotes, const QString& QueSerieLote)
{
    const QStringView list = prepared(PipeSeriesLotes);
    if (!list.contains(kBar))
        return 0;
    int counter = 1;
    int result = 0;
    vb::StepRunner(vb::OnError::Report, numbering::ReporteDe(RutinaBusca)).run({
        [&] {
            // The position starts at 1 and grows by one per miss. For "|A|B|" and " b ", "A"
            // raises it to 2 and "B" matches, giving 2. A search for "C" misses both and gives 3.
            counter = 1;
            bool found = false;
            const bool unclosed = scan(list, [&](QStringView item) {
                found = sameItem(item, QueSerieLote);
                counter += found ? 0 : 1;
                return !found;
            });
            // A match stops the scan, so only a search that passed every closed item in vain
            // reaches this. For example, "|A|B" searched for "B" never compares "B" and throws
            // InvalidProcedureCall.
            if (unclosed)
                throw vb::VbError(vb::errnum::InvalidProcedureCall);
        },
        [&] { result = counter; },
    });
    return result;
}

QString StrSerieLote(const QString& Serie_Lote)
{
    const QStringView list = prepared(Serie_Lote);
    QString result;
    if (!list.contains(kBar))
        return result;
    // There is at most one item per bar. The result holds at most one character per list character
    // plus one, since each bar becomes the blank before its item.
    Distintos tomados(list.count(kBar));
    result.reserve(list.size() + 1);
    // Blank and repeated items are dropped and the first spelling is kept: "|a| B |A|" gives " a
    // B".
    scan(list, [&](QStringView item) {
        const QStringView bare = vb::TrimView(item);
        if (!bare.isEmpty() && tomados.nuevo(bare)) {
            result += QLatin1Char(' ');
            result += bare;
        }
        return true;
    });
    return result;
}

int Cuenta_Series_Lotes(const QString& PipeSeries, const QString& PIPELotes, bool SinConsolidar)
{
    // A serial list is counted alone; without one, the lots are. The other
    // list then plays no part, so an entry is told by its one item.
    const QStringList items = DescomponeSerieLote(PipeSeries.isEmpty() ? PIPELotes : PipeSeries);
    // The raw count keeps blank items: "|A|a||B|" gives 4 here and 2 when consolidated.
    if (SinConsolidar)
        return static_cast<int>(items.size()) - 1;
    Distintos tomados(items.size());
    int cuenta = 0;
    // The split has already trimmed blank items to empty, so this test skips them along with the
    // trailing empty element.
    for (const QString& item : items)
        if (!item.isEmpty() && tomados.nuevo(item))
            ++cuenta;
    return cuenta;
}

QString ExtraeSerieLoteConValor(QString& Serie, QString& Lote)
{
    // The marks are also removed from the caller's strings, since both are taken by reference.
    Lote.remove(kChr255);
    Serie.remove(kChr255);
    const QStringList lotes = DescomponeSerieLote(Lote);
    const QStringList cantidades = DescomponeSerieLote(Serie);
    const dravont2::Util& util = startup::gUtil();
    // Quantities and lots pair by index. The lot returned sits at the index of the first quantity
    // that exceeds vb::Currency(), and a lot list without that index throws SubscriptOutOfRange.
    for (qsizetype i = 0; i < cantidades.size(); ++i) {
        if (util.ValorMoneda(cantidades[i]) <= vb::Currency())
            continue;
        if (i >= lotes.size())
            throw vb::VbError(vb::errnum::SubscriptOutOfRange);
        return lotes[i];
    }
    return {};
}

QString InsertaCHR255(const QString& iPipe)
{
    // Every bar left in the body gets character 255 before it, and one bar is put back in front.
    // So "|A|B|" and "A|B|" give the same result, while a leading blank stays part of the first
    // item.
    QString body = iPipe.startsWith(kBar) ? iPipe.sliced(1) : iPipe;
    return kBar + body.replace(kBar, QString(kChr255) + kBar);
}

void DescomponePosicionCantidadLote(const QString& Posicion_Lote, const QString& PIPELotes,
                                    QStringList& ArrPosiciones, QStringList& ArrCantidades,
                                    QStringList& ArrLote, const QString& rutina)
{
    // Each array starts as an empty split of one empty element, which is what a list without bars
    // returns.
    ArrPosiciones = QStringList{QString()};
    ArrCantidades = QStringList{QString()};
    ArrLote = QStringList{QString()};
    const QStringView list = prepared(Posicion_Lote);
    // Counts the items already split; positions before i no longer hold their quantity.
    qsizetype i = 0;
    vb::StepRunner(vb::OnError::Report, numbering::ReporteDe(rutina)).run({
        [&] {
            if (!list.contains(kBar))
                return;
            ArrPosiciones = QStringList();
            const bool unclosed = scan(list, [&](QStringView item) {
                ArrPosiciones.append(vb::TrimView(item).toString());
                return true;
            });
            // The trailing empty element is added before the unclosed check, so a reported list
            // still leaves its closed items in split form.
            ArrPosiciones.append(QString());
            if (unclosed)
                throw vb::VbError(vb::errnum::InvalidProcedureCall);
        },
        [&] {
            // The quantity is everything after the first "*".
            for (; i + 1 < ArrPosiciones.size(); ++i) {
                // The loop bound skips the trailing empty element, and inserting at i keeps
                // ArrCantidades' own empty element last. Example: "|P1*2|P2*5|" gives positions
                // ["P1", "P2", ""] and quantities ["2", "5", ""]; "P*2*3" splits into "P" and
                // "2*3".
                const qsizetype star = ArrPosiciones[i].indexOf(QLatin1Char('*'));
                if (star < 0)
                    throw vb::VbError(vb::errnum::InvalidProcedureCall);
                ArrCantidades.insert(i, ArrPosiciones[i].sliced(star + 1));
                ArrPosiciones[i].truncate(star);
            }
        },
        [&] { ArrLote = DescomponeSerieLote(PIPELotes); },
    });
}

} // namespace vouchers::listas
