// The one way in to the main window's private parts, for tests and
// benchmarks: its commands and controls by their names, its object state and
// its run settings.  The program itself never includes this header.
#pragma once

#include "main/main_form.h"

namespace tessarin {

struct MainFormProbe {
    static const MainFormCommands &commands(const TMainForm &form) { return form; }
    static const MainFormControls &controls(const TMainForm &form) { return form; }
    static ObjectState &state(TMainForm &form) { return form.State; }
    static RunSettings &settings(TMainForm &form) { return form.Settings; }
};

}  // namespace tessarin
