/*
 * Wraps QFileDialog as the suite's open-file dialog. The suite's "|"-separated filter is rewritten
 * into Qt's name-filter syntax, the dialog runs through ui::runModal, and the choice or the
 * cancellation is written back into the public fields.
 */
#include "platform/dravont2/DialogoArchivo.h"

#include "platform/ui/ModalRunner.h"

#include <QFileDialog>
#include <QStringList>

namespace dravont2 {

namespace {

// Linux names keep their case; a pattern from the suite ("*.MDB") also
// matches the same name in other cases.
QString patrones(const QString& lista)
{
    QStringList out;
    for (const QString& p : lista.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString patron = p.trimmed();
        // Each pattern is offered as given, in lower case and in upper case, with duplicates
        // dropped: "*.*" appears once and "*.MDB" becomes "*.MDB *.mdb".
        for (const QString& forma : {patron, patron.toLower(), patron.toUpper()}) {
            if (!out.contains(forma))
                out << forma;
        }
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

QString DialogoArchivo::FiltroQt(const QString& filtro)
{
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList filtros;
    // Parts are read as description/pattern pairs, and a trailing description without patterns is
    // dropped: "A|*.a|B" gives only "A (*.a *.A)".
    for (int i = 0; i + 1 < partes.size(); i += 2)
        filtros << partes[i].trimmed() + QStringLiteral(" (") + patrones(partes[i + 1]) + QLatin1Char(')');
    return filtros.join(QStringLiteral(";;"));
}

void DialogoArchivo::MuestraAbrir()
{
    QFileDialog dialogo(nullptr, Titulo);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setNameFilter(FiltroQt(Filtro));
    if (!Archivo.isEmpty())
        dialogo.selectFile(Archivo);
    // An accepted dialog with no selected file counts as cancelled. On cancel, Archivo keeps the
    // path it held before.
    const bool elegido = ui::runModal(dialogo) == QDialog::Accepted && !dialogo.selectedFiles().isEmpty();
    Cancelado = !elegido;
    if (elegido)
        Archivo = dialogo.selectedFiles().constFirst();
}

} // namespace dravont2
