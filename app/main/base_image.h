// The open base as the bytes of a base file, made without closing it: the
// recovery copy's form.  The Base library writes its file only when the base
// is closed; this writes the same format (include/base.h, base/basefile.h)
// through the library's C interface, so that reading the bytes back with
// BaseInit gives the same objects, fields, references and list order.  Like
// the library's writer, it leaves out a picture no record can hold and
// writes a ring of group parents made by in-place edits with its first group
// at the top level.
#pragma once

#include <string>

namespace tessarin {

std::string openBaseImage();

}  // namespace tessarin
