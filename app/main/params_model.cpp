#include "main/params_model.h"

namespace tessarin {

namespace {

bool offered(int mode) {
    return mode >= kReportNever && mode <= kReportAlways;
}

}  // namespace

const QStringList &ParamsModel::reportModeItems() {
    static const QStringList items = {
        QStringLiteral("Никогда"), QStringLiteral("Только при расчёте комплексов"),
        QStringLiteral("При расчёте комплексов и преобразованиях"), QStringLiteral("Всегда")};
    return items;
}

void ParamsModel::load(const RunSettings &settings) {
    working_ = settings;
    if (!offered(working_.ReportMode)) working_.ReportMode = kReportNever;
}

void ParamsModel::setReportMode(int mode) {
    if (offered(mode)) working_.ReportMode = static_cast<uint8_t>(mode);
}

}  // namespace tessarin
