// Statements read once and run many times by the database access class.
#include "db/DB_Dll.h"

#include "platform/vb/VbError.h"

namespace db {

std::unique_ptr<ado::PreparedStatement> DB_Dll::PreparaSentencia(const QString& SentenciaSQL)
{
    QString texto = SentenciaSQL;
    // The connection's Errors are cleared first, so a caller testing them after a nullptr sees
    // only this preparation's failure. AnotaFallo adds its own entry only while that collection is
    // empty.
    gCnn().errors().Clear();
    try {
        QuitaMarcaAdmin(texto);
        if (EsConexionOracle())
            texto = ORACLE_Dicc(texto);
        return std::make_unique<ado::PreparedStatement>(gCnn(), texto);
    } catch (const vb::VbError& error) {
        AnotaFallo(error);
        // A null result is the only failure signal, and the failure's details stay in the
        // connection's Errors.
        return nullptr;
    }
}

void DB_Dll::EjecutaPreparada(ado::PreparedStatement& Sentencia, const QVariantList& Valores, long& RecordsAffected)
{
    try {
        // A failure here is recorded in the connection's Errors instead of being thrown.
        Sentencia.Execute(Valores, &RecordsAffected);
    } catch (const vb::VbError& error) {
        AnotaFallo(error);
    }
}

} // namespace db
