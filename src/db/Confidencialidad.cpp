/*
 * Keeps one process-wide reader for the strict-confidentiality setting; with none installed the
 * setting reads as off.
 */
#include "db/Confidencialidad.h"

#include <utility>

namespace db {

namespace {
std::function<bool()>& lector()
{
    static std::function<bool()> reader;
    return reader;
}
} // namespace

bool confidencialidadEstricta()
{
    return lector() && lector()();
}

std::function<bool()> setLectorConfidencialidad(std::function<bool()> reader)
{
    return std::exchange(lector(), std::move(reader));
}

} // namespace db
