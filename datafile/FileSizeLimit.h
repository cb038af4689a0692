// Every program of the suite writes files (data files, exports, samples, settings). A
// process over its file-size limit is sent SIGXFSZ, which by default ends it on the spot,
// losing the run and the window. Ignoring it makes the write fail with EFBIG instead, and the
// program takes the failure path it has for a full disk.
#pragma once

namespace vx::datafile {

// Called first thing in main() of each program.
void ignoreFileSizeLimitSignal();

} // namespace vx::datafile
