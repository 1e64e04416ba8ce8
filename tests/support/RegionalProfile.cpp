/*
 * Installs the given regional settings and reinstates the previous ones on destruction.
 */
#include "RegionalProfile.h"

namespace testkit {

RegionalProfile::RegionalProfile(const win::Regional& settings)
    : m_previous(win::setRegional(settings))
{
}

RegionalProfile::~RegionalProfile()
{
    win::setRegional(m_previous);
}

} // namespace testkit
