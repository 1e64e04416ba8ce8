// Oracle dialect of the database class. Until the dialect rewriting is
// built, statements reach Oracle as written.
#include "db/DB_Dll.h"

namespace db {

QString DB_Dll::ORACLE_Dicc(const QString& Valor)
{
    return Valor;
}

// Runs the script as one statement for now; the script is consumed.
void DB_Dll::EjecutaScriptOracle(QString& Script, long& RecordsAffected)
{
    long affected = 0;
    gCnn().Execute(Script, &affected, ado::adCmdUnspecified);
    if (affected > 0)
        RecordsAffected += affected;
    Script.clear();
}

} // namespace db
