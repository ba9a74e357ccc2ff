// The parameters dialog without its screen: the settings of a run it edits,
// and its working copy of them.
#pragma once

#include <QStringList>
#include <cstdint>

namespace tessarin {

// When the protocol window opens by itself after a calculation.
enum ReportModeValue : uint8_t {
    kReportNever = 0,
    kReportComplexes = 1,               // after a complex is calculated
    kReportComplexesAndTransposed = 2,  // ... and after a solved formula
    kReportAlways = 3,
};

// The settings of a run that the parameters dialog changes.
struct RunSettings {
    bool UserMode = false;
    uint8_t ReportMode = kReportNever;

    bool operator==(const RunSettings &) const = default;
};

class ParamsModel {
  public:
    // The choices of the protocol group, in the order of their modes.
    static const QStringList &reportModeItems();

    // Starts the working copy from `settings`; a report mode the dialog does
    // not offer reads as "Никогда".
    void load(const RunSettings &settings);
    const RunSettings &settings() const { return working_; }

    void setUserMode(bool on) { working_.UserMode = on; }
    // Ignores a mode the dialog does not offer.
    void setReportMode(int mode);

  private:
    RunSettings working_;
};

}  // namespace tessarin
