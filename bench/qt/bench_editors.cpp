// The program's edit entries on a large base of about 60,000 objects:
// storing a new formula of 20 described variables through "Создать
// формулу", with a driver that fills the dialog as a user does (the text,
// "Список переменных", a description and a unit for every variable) and
// presses OK.  The figure is the whole call; the counters split its
// processor time into what the driver spends filling the dialog and the rest.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "base.h"
#include "editors/editors.h"
#include "editors/formula_props_form.h"
#include "editors/records.h"
#include "platform/text.h"
#include "silent_platform.h"
#include "solver.h"

namespace tessarin::bench {
namespace {

const QByteArray kEmptyBase("TDB\x01\x00", 5);

constexpr int kDimensionClasses = 300;
constexpr int kQuantities = 2000;
constexpr int kMeasures = 10000;
constexpr int kConstants = 3000;
constexpr int kGroups = 60;
constexpr int kFormulas = 10000;
constexpr int kSources = 19;  // x1 ... x19 beside the result: 20 variables

template <class Record>
Record *keep(ObjectKind kind, Record *record, int &refused) {
    if (AddToBase(kind, record) == 0xFF) return record;
    ++refused;
    void *object = record;
    DisposeObject(&object);
    return nullptr;
}

template <class Record>
Record *make(ObjectKind kind) {
    return static_cast<Record *>(NewObject(kind));
}

// The base, built into the open base: units of every quantity, constants,
// groups and a large group of formulas with their variables described.
struct LargeBase {
    std::vector<Quantity *> quantities;
    std::vector<Tie *> ties;
    std::vector<Group *> groups;
    Tie *lengthTie = nullptr;  // the unit every new variable is given
    int refused = 0;

    void build() {
        std::vector<DimensionClass *> dimensions;
        for (int i = 0; i < kDimensionClasses; ++i) {
            auto *d = make<DimensionClass>(okDimensionClass);
            for (int e = 0, rest = i; e < 4; ++e, rest /= 5)
                d->Exponent[e] = static_cast<int8_t>(rest % 5 - 2);
            dimensions.push_back(keep(okDimensionClass, d, refused));
        }
        for (int i = 0; i < kQuantities; ++i) {
            auto *q = make<Quantity>(okQuantity);
            toField(QStringLiteral("Величина %1").arg(i), q->Name, sizeof q->Name);
            q->DimensionClass = dimensions[static_cast<size_t>(i % kDimensionClasses)];
            quantities.push_back(keep(okQuantity, q, refused));
        }
        for (int i = 0; i < kMeasures; ++i) {
            auto *m = make<Measure>(okMeasure);
            toField(QStringLiteral("ед%1").arg(i), m->Mark, sizeof m->Mark);
            toField(QStringLiteral("единица номер %1").arg(i), m->Name, sizeof m->Name);
            m->Coefficient = i % 7 == 0 ? 1.0L : 1.0L + i * 0.001L;
            Quantity *q = quantities[static_cast<size_t>(i % kQuantities)];
            m->DimensionClass = q->DimensionClass;
            keep(okMeasure, m, refused);
            ties.push_back(tie(q, m));
        }
        lengthTie = ties.front();
        for (int i = 0; i < kConstants; ++i) {
            auto *c = make<Constant>(okConstant);
            toField(QStringLiteral("к%1").arg(i), c->Mark, sizeof c->Mark);
            toField(QStringLiteral("Постоянная номер %1").arg(i), c->Name, sizeof c->Name);
            c->Tie = tie(quantities[static_cast<size_t>((i + 1) % kQuantities)],
                         ties[static_cast<size_t>(i) * 3 % ties.size()]->Measure);
            keep(okConstant, c, refused);
        }
        for (int i = 0; i < kGroups; ++i) {
            auto *g = make<Group>(okGroup);
            toField(QStringLiteral("Раздел %1").arg(i), g->Name, sizeof g->Name);
            g->Parent = i > 0 ? groups[static_cast<size_t>((i - 1) / 4)] : nullptr;
            groups.push_back(keep(okGroup, g, refused));
        }
        for (int i = 0; i < kFormulas; ++i) {
            auto *f = make<Formula>(okFormula);
            toField(QStringLiteral("y%1=a%1*x+b").arg(i), f->Content, sizeof f->Content);
            toField(QStringLiteral("Линейная зависимость номер %1").arg(i), f->Description,
                    sizeof f->Description);
            f->Group = groups.back();
            keep(okFormula, f, refused);
            variable(QStringLiteral("y%1").arg(i), f, i);
            variable(QStringLiteral("a%1").arg(i), f, i * 7);
            if (i % 2 == 0) variable(QStringLiteral("x"), f, 0);
        }
    }

    Tie *tie(Quantity *q, Measure *m) {
        auto *t = make<Tie>(okTie);
        t->Quantity = q;
        t->Measure = m;
        return keep(okTie, t, refused);
    }
    void variable(const QString &mark, Formula *f, int i) {
        auto *v = make<Variable>(okVariable);
        toField(mark, v->Mark, sizeof v->Mark);
        toField(QStringLiteral("Переменная %1").arg(mark), v->Description, sizeof v->Description);
        v->Formula = f;
        v->Tie = ties[static_cast<size_t>(i) % ties.size()];
        keep(okVariable, v, refused);
    }
};

int objectCount() {
    BaseStatistics statistics{};
    BaseStatistics *area = &statistics;
    BaseStatistic(&area);
    int total = 0;
    for (uint16_t c : statistics.Count) total += c;
    return total;
}

// The silent platform, but for a driver that answers the dialogs.  It
// stands in for the run's own platform while it lives.
class DrivenPlatform : public SilentPlatform {
  public:
    std::function<int(QDialog &)> driver;
    int runModal(QDialog &dialog) override { return driver ? driver(dialog) : QDialog::Rejected; }
};

// The main thread's processor time: the program does all its work there,
// and unlike the wall clock it does not grow with the load of other
// processes on the machine.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_StoreNewFormulaOfTwentyDescribedVariables(benchmark::State &state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Large.tob"));
    {
        QFile empty(file);
        if (!empty.open(QIODevice::WriteOnly) || empty.write(kEmptyBase) != kEmptyBase.size()) {
            state.SkipWithError("no scratch base");
            return;
        }
    }
    BaseInit(toBase(file).constData());
    SolverInit();
    LargeBase base;
    base.build();
    if (base.refused > 0) {
        state.SkipWithError("the base refused objects of the large base");
        SolverDone();
        BaseDone();
        return;
    }
    state.counters["objects"] = objectCount();

    auto platform = std::make_unique<DrivenPlatform>();
    double driving = 0, total = 0;
    int stored = 0, iteration = 0;
    QString content;
    platform->driver = [&](QDialog &dialog) {
        const double begin = threadSeconds();
        auto &form = static_cast<TFormulaPropsForm &>(dialog);
        form.findChild<QLineEdit *>(QStringLiteral("DescriptionLabeledEdit"))
            ->setText(QStringLiteral("Сумма"));
        form.findChild<QLineEdit *>(QStringLiteral("ContentLabeledEdit"))->setText(content);
        form.findChild<QPushButton *>(QStringLiteral("VarsButton"))->click();
        // The rows as the variable dialog leaves them: a description and a unit.
        for (Variable *row : form.varsFrame().records()) {
            toField(QStringLiteral("Слагаемое ") + fieldText(row->Mark), row->Description,
                    sizeof row->Description);
            row->Tie = base.lengthTie;
        }
        driving += threadSeconds() - begin;
        return int(QDialog::Accepted);
    };
    for (auto _ : state) {
        state.PauseTiming();
        content = QStringLiteral("s%1=").arg(iteration++);
        for (int i = 1; i <= kSources; ++i) content += QStringLiteral("%1x%2").arg(i > 1 ? "+" : "").arg(i);
        auto *formula = static_cast<Formula *>(NewObject(okFormula));
        formula->Group = base.groups[static_cast<size_t>(iteration % kGroups)];
        state.ResumeTiming();
        const double begin = threadSeconds();
        const bool accepted = editors().EditFormula(EditMode::Create, formula, nullptr);
        total += threadSeconds() - begin;
        if (accepted) {
            ++stored;
        } else {
            void *unstored = formula;
            DisposeObject(&unstored);
        }
    }
    // Processor time of the whole call, of the driver filling the dialog
    // (the text parsed, the list built and shown), and of the rest: the
    // dialog made and closed, the check at OK, and the storing.
    state.counters["call_cpu_ms"] = benchmark::Counter(total * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["driver_cpu_ms"] = benchmark::Counter(driving * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["entry_cpu_ms"] =
        benchmark::Counter((total - driving) * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["stored"] = stored;
    if (stored != iteration) state.SkipWithError("a formula was not stored");
    platform.reset();
    setPlatform(&silentPlatform());
    SolverDone();
    BaseDone();
}
BENCHMARK(BM_StoreNewFormulaOfTwentyDescribedVariables)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tessarin::bench
