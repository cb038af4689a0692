/*
 * Ignores SIGXFSZ so writes past the file-size limit fail instead.
 */
#include "datafile/FileSizeLimit.h"

#include <csignal>

namespace vx::datafile {

void ignoreFileSizeLimitSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace vx::datafile
