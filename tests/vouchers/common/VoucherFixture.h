#pragma once

#include "startup/DatabaseFixture.h"

#include "startup/GlobalModule.h"

// The shared database object on a temporary GESTION database, with settings
// of the configuration table written by the test.
class VoucherTest : public DatabaseTest {
protected:
    // Writes (or, with nullopt, removes) one setting.
    void ajuste(const QString& clave, const std::optional<QString>& valor)
    {
        QString sql = QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '") + clave + QLatin1Char('\'');
        run({sql});
        if (valor)
            run({QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('") + clave
                 + QStringLiteral("', '") + *valor + QStringLiteral("')")});
    }
};
