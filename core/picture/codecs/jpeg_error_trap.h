#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace lantavue {

// libjpeg reports a fatal error through a callback that must not return: it jumps back to the
// setjmp of the stage that made the call, and that stage returns false. The reader and the
// writer share this way out.
struct JpegErrorTrap {
  jpeg_error_mgr manager; // first, so libjpeg's pointer to it also points to the trap
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] inline void jumpOnJpegError(j_common_ptr cinfo) {
  auto* trap = reinterpret_cast<JpegErrorTrap*>(cinfo->err);
  cinfo->err->format_message(cinfo, trap->message);
  std::longjmp(trap->jump, 1);
}

} // namespace lantavue
