// Confidentiality views and schema checks of the database class.
#include "db/DB_Dll.h"

#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

namespace db {

// Statements reach the database as written until the confidentiality views
// are built.
QString DB_Dll::SS_TSinonimos(const QString& sql)
{
    return sql;
}

bool DB_Dll::ExisteTablaDB(const QString& Tabla)
{
    ado::Recordset tablas;
    bool existe = false;
    vb::StepRunner runner(vb::OnError::Report, reporter(QStringLiteral("VerificaCampos")));
    const bool completed = runner.run({
        [&] { tablas = gCnn().OpenSchema(ado::adSchemaTables); },
        [&] {
            // An ignored failure while walking goes on as on a match.
            existe = true;
            bool found = false;
            while (!found && !tablas.Eof()) {
                found = vb::Trim(tablas.value(QStringLiteral("TABLE_NAME")).toString())
                            .compare(vb::Trim(Tabla), Qt::CaseInsensitive) == 0;
                tablas.MoveNext();
            }
            existe = found;
        },
    });
    return completed && existe;
}

} // namespace db
