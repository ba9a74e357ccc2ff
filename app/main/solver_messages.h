// The texts of the calculating engine's result codes, as the user reads them.
#pragma once

#include <QString>
#include <cstdint>

namespace tessarin {

// The text of result code `code` of the Solver library; a code the library
// does not define gets a text that names it.
QString SolverMessage(uint16_t code);

// Shows the text of `code` in an error box.
void ShowSolverError(uint16_t code);

}  // namespace tessarin
