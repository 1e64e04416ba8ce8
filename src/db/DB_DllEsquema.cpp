// Schema checks of the database class: tables and columns through the
// connection's schema rowsets, and adding a missing column.
#include "db/DB_Dll.h"

#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

namespace db {

namespace {

// Whether the rowset `abre` opens has a row whose `columna` equals `nombre`
// (trimmed, letter case ignored). A failure goes to `reporter`: an ignored
// failure while walking the rows counts as a match, an abort as no match.
bool BuscaEnEsquema(const std::function<ado::Recordset()>& abre, const QString& columna,
                    const QString& nombre, const vb::ErrorReporter& reporter)
{
    ado::Recordset filas;
    bool existe = false;
    vb::StepRunner runner(vb::OnError::Report, reporter);
    const bool completed = runner.run({
        [&] { filas = abre(); },
        [&] {
            existe = true;
            bool found = false;
            while (!found && !filas.Eof()) {
                found = vb::SameText(vb::Trim(filas.value(columna).toString()), vb::Trim(nombre));
                filas.MoveNext();
            }
            existe = found;
        },
    });
    return completed && existe;
}

// The error box of the main object, under the routine's name.
vb::ErrorReporter errorBoxOf(DB_Dll& main, const QString& rutina)
{
    return [&main, rutina](const vb::VbError& error) {
        return static_cast<int>(main.TratamientoErrores(error, std::nullopt, rutina));
    };
}

} // namespace

bool DB_Dll::ExisteTablaDB(const QString& Tabla)
{
    return BuscaEnEsquema([this] { return gCnn().OpenSchema(ado::adSchemaTables); },
                          QStringLiteral("TABLE_NAME"), Tabla, errorBoxOf(mainObject(), QStringLiteral("VerificaCampos")));
}

// On Oracle every column is taken to exist.
bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo)
{
    if (mainObject().EsConexionOracle())
        return true;
    return BuscaEnEsquema(
        [&] { return gCnn().OpenSchema(ado::adSchemaColumns, {gDBName, QVariant(), Tabla}); },
        QStringLiteral("COLUMN_NAME"), Campo, errorBoxOf(mainObject(), QStringLiteral("VerificaCampos")));
}

// Table and column names come from the calling code, never from a user.
void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const std::optional<QString>& ValorDefault)
{
    QString sentencia = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo
        + QLatin1Char(' ') + Tipo + (PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null "));
    if (ValorDefault)
        sentencia += QStringLiteral(" CONSTRAINT DF_") + vb::Trim(Tabla) + QLatin1Char('_') + vb::Trim(Campo)
            + QStringLiteral(" DEFAULT (") + *ValorDefault + QLatin1Char(')');
    vb::StepRunner runner(vb::OnError::Report, errorBoxOf(mainObject(), QStringLiteral("errAddField")));
    runner.run({[&] {
        long affected = 0;
        mainObject().EjecutaConsultaSQL(sentencia, affected);
        // The statement routine reports nothing; its failure is this routine's.
        const ado::Errors& errors = mainObject().gCnn().errors();
        if (errors.Count() > 0)
            throw vb::VbError(errors.Item(0).Number, errors.Item(0).Description, errors.Item(0).Source);
    }});
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                        bool PermiteNulos, const std::optional<QString>& ValorDefault)
{
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return true;
}

} // namespace db
