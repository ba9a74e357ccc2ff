// Short names for the main window's probe in tests: ui(form).VarsIDGrid,
// actions(form).CalcAction, state(form).Transposed, settings(form).ReportMode.
#pragma once

#include <memory>

#include "main/main_form_probe.h"

namespace tessarin::testing {

inline const MainFormControls &ui(const TMainForm &form) {
    return MainFormProbe::controls(form);
}
inline const MainFormControls &ui(const std::unique_ptr<TMainForm> &form) {
    return ui(*form);
}
inline const MainFormCommands &actions(const TMainForm &form) {
    return MainFormProbe::commands(form);
}
inline const MainFormCommands &actions(const std::unique_ptr<TMainForm> &form) {
    return actions(*form);
}
inline ObjectState &state(TMainForm &form) {
    return MainFormProbe::state(form);
}
inline ObjectState &state(const std::unique_ptr<TMainForm> &form) {
    return state(*form);
}
inline RunSettings &settings(TMainForm &form) {
    return MainFormProbe::settings(form);
}
inline RunSettings &settings(const std::unique_ptr<TMainForm> &form) {
    return settings(*form);
}

}  // namespace tessarin::testing
