#pragma once

// What one station did and how often a lock refused it: the station writes
// these counts on its log's last line and the run reads them back.
struct CuentasEstacion {
    long grabaciones = 0;
    long grabacionesBloqueadas = 0;
    long otras = 0;
    long otrasBloqueadas = 0;
    long posteos = 0;
    long posteosBloqueados = 0;
};
