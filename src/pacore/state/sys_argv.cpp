/*
 * Two start option sets are equal when all seven fields match, the optional ones included.
 */
#include "pacore/state/sys_argv.h"

bool SysArgv::operator==(const SysArgv& other) const
{
    return temporary == other.temporary && reset == other.reset && input == other.input &&
           output == other.output && window == other.window && lang == other.lang &&
           port == other.port;
}
